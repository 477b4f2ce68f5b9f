// Draws the demo's screen on the page's canvas. With WebGL the 8-bit screen is a texture and a
// fragment shader looks each index up in the palette; without it the module's R G B A pixels go
// onto a 2D canvas. Either way each demo pixel becomes a block of `scale` by `scale` canvas
// pixels, never smoothed, and only the rows that changed are uploaded, straight from the module's
// memory: a frame is { indices(), palette(), rgba(), top, rows }, the functions giving views.
export const Width = 800;
export const Height = 600;

const VertexShader = `
attribute vec2 corner;
varying vec2 place;
void main() {
  place = vec2(corner.x + 1.0, 1.0 - corner.y) * 0.5;  // The screen's top row at the canvas's top.
  gl_Position = vec4(corner, 0.0, 1.0);
}`;

const FragmentShader = `
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D indices;
uniform sampler2D palette;
varying vec2 place;
void main() {
  float index = texture2D(indices, place).r * 255.0;
  gl_FragColor = texture2D(palette, vec2((index + 0.5) / 256.0, 0.5));
}`;

// The rows that changed since the last draw, as [top, bottom).
class DirtyRows {
  constructor() { this.all(); }
  all() { this.top = 0; this.bottom = Height; }
  add(top, rows) {
    this.top = Math.min(this.top, top);
    this.bottom = Math.max(this.bottom, top + rows);
  }
  take() {
    const rows = { top: this.top, count: Math.max(0, this.bottom - this.top) };
    this.top = Height;
    this.bottom = 0;
    return rows;
  }
}

// A frame that no longer depends on the module's memory, for the program's last picture.
function frozen(frame) {
  const copy = (view) => {
    if (!view) return null;
    const bytes = view().slice();
    return () => bytes;
  };
  return { indices: copy(frame.indices), palette: copy(frame.palette), rgba: copy(frame.rgba), top: 0, rows: Height };
}

function compile(gl, type, source) {
  const shader = gl.createShader(type);
  gl.shaderSource(shader, source);
  gl.compileShader(shader);
  if (!gl.getShaderParameter(shader, gl.COMPILE_STATUS)) throw new Error(gl.getShaderInfoLog(shader));
  return shader;
}

function pixelTexture(gl, unit) {
  const texture = gl.createTexture();
  gl.activeTexture(gl.TEXTURE0 + unit);
  gl.bindTexture(gl.TEXTURE_2D, texture);
  for (const [name, value] of [[gl.TEXTURE_MIN_FILTER, gl.NEAREST], [gl.TEXTURE_MAG_FILTER, gl.NEAREST],
    [gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE], [gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE]]) {
    gl.texParameteri(gl.TEXTURE_2D, name, value);
  }
  return texture;
}

// The centre of every demo pixel's block, read from a canvas-sized R G B A buffer (rows from the
// top, or from the bottom as WebGL reads them).
function sampleBlocks(buffer, scale, fromBottom) {
  const canvasWidth = Width * scale;
  const canvasHeight = Height * scale;
  const out = new Uint8Array(Width * Height * 4);
  const middle = Math.floor(scale / 2);
  for (let y = 0; y < Height; ++y) {
    const row = fromBottom ? canvasHeight - 1 - (y * scale + middle) : y * scale + middle;
    for (let x = 0; x < Width; ++x) {
      const from = (row * canvasWidth + x * scale + middle) * 4;
      out.set(buffer.subarray(from, from + 4), (y * Width + x) * 4);
    }
  }
  return out;
}

class GlPainter {
  constructor(canvas, gl) {
    this.name = 'webgl';
    this.drawsIndices = true;
    this.canvas = canvas;
    this.gl = gl;
    this.scale = 1;
    this.frame = null;
    this.palette = new Uint8Array(256 * 4).fill(255);
    this.dirty = new DirtyRows();

    this.lost = false;
    this.setUp();
    // A lost context (a graphics driver reset, a tab set aside) draws nothing until the browser
    // gives it back; then everything is made and drawn again.
    canvas.addEventListener('webglcontextlost', (event) => {
      event.preventDefault();
      this.lost = true;
    });
    canvas.addEventListener('webglcontextrestored', () => {
      this.setUp();
      this.lost = false;
      this.draw();
    });
  }

  // The shader, the square it covers and the two textures; everything is to be uploaded again.
  setUp() {
    const gl = this.gl;
    const program = gl.createProgram();
    gl.attachShader(program, compile(gl, gl.VERTEX_SHADER, VertexShader));
    gl.attachShader(program, compile(gl, gl.FRAGMENT_SHADER, FragmentShader));
    gl.linkProgram(program);
    if (!gl.getProgramParameter(program, gl.LINK_STATUS)) throw new Error(gl.getProgramInfoLog(program));
    gl.useProgram(program);
    gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);
    const corner = gl.getAttribLocation(program, 'corner');
    gl.enableVertexAttribArray(corner);
    gl.vertexAttribPointer(corner, 2, gl.FLOAT, false, 0, 0);
    gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
    gl.disable(gl.DITHER);  // Every colour exactly as the palette has it.

    this.indexTexture = pixelTexture(gl, 0);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.LUMINANCE, Width, Height, 0, gl.LUMINANCE, gl.UNSIGNED_BYTE,
      new Uint8Array(Width * Height));
    this.paletteTexture = pixelTexture(gl, 1);
    this.palette.fill(255);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 256, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, this.palette);
    gl.uniform1i(gl.getUniformLocation(program, 'indices'), 0);
    gl.uniform1i(gl.getUniformLocation(program, 'palette'), 1);
    this.dirty.all();
  }

  take(frame) {
    this.frame = frame;
    this.dirty.add(frame.top, frame.rows);
  }

  freeze() {
    if (this.frame) this.frame = frozen(this.frame);
  }

  // Copies the palette into the texture's R G B A entries; true when any changed.
  updatePalette(palette) {
    let changed = false;
    for (let i = 0; i < 256; ++i) {
      for (let c = 0; c < 3; ++c) {
        if (this.palette[i * 4 + c] !== palette[i * 3 + c]) {
          this.palette[i * 4 + c] = palette[i * 3 + c];
          changed = true;
        }
      }
    }
    return changed;
  }

  setScale(scale) {
    if (scale === this.scale && this.canvas.width === Width * scale) return;
    this.scale = scale;
    this.canvas.width = Width * scale;
    this.canvas.height = Height * scale;
  }

  draw() {
    if (this.lost) return;
    const gl = this.gl;
    const rows = this.dirty.take();
    if (this.frame && rows.count > 0) {
      gl.activeTexture(gl.TEXTURE0);
      gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, rows.top, Width, rows.count, gl.LUMINANCE, gl.UNSIGNED_BYTE,
        this.frame.indices().subarray(rows.top * Width, (rows.top + rows.count) * Width));
    }
    if (this.frame && this.updatePalette(this.frame.palette())) {
      gl.activeTexture(gl.TEXTURE1);
      gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, 256, 1, gl.RGBA, gl.UNSIGNED_BYTE, this.palette);
    }
    gl.viewport(0, 0, this.canvas.width, this.canvas.height);
    gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
  }

  // Drawn again and read back in the same task, before the browser may drop the drawing buffer.
  pixels() {
    this.draw();
    const gl = this.gl;
    const buffer = new Uint8Array(this.canvas.width * this.canvas.height * 4);
    gl.readPixels(0, 0, this.canvas.width, this.canvas.height, gl.RGBA, gl.UNSIGNED_BYTE, buffer);
    return sampleBlocks(buffer, this.scale, true);
  }
}

class CanvasPainter {
  constructor(canvas, context) {
    this.name = '2d';
    this.drawsIndices = false;
    this.canvas = canvas;
    this.context = context;
    this.scale = 1;
    this.frame = null;
    this.image = new ImageData(Width, Height);  // Over the module's memory once a frame has come.
    this.dirty = new DirtyRows();
    this.source = null;  // The unscaled screen, when the canvas is larger.
  }

  take(frame) {
    this.frame = frame;
    this.dirty.add(frame.top, frame.rows);
  }

  freeze() {
    if (this.frame) this.frame = frozen(this.frame);
  }

  // An ImageData over the frame's pixels, made again only when their memory moved.
  currentImage() {
    const pixels = this.frame.rgba();
    const data = this.image.data;
    if (data.buffer !== pixels.buffer || data.byteOffset !== pixels.byteOffset) {
      this.image = new ImageData(new Uint8ClampedArray(pixels.buffer, pixels.byteOffset, pixels.length), Width, Height);
    }
    return this.image;
  }

  setScale(scale) {
    if (scale === this.scale && this.canvas.width === Width * scale) return;
    this.scale = scale;
    this.canvas.width = Width * scale;  // Clears the canvas: everything is drawn again.
    this.canvas.height = Height * scale;
    this.dirty.all();
    if (scale > 1 && !this.source) {
      this.source = document.createElement('canvas');
      this.source.width = Width;
      this.source.height = Height;
      this.sourceContext = this.source.getContext('2d', { alpha: false });
    }
  }

  draw() {
    const rows = this.dirty.take();
    if (!this.frame || rows.count === 0) return;
    const image = this.currentImage();
    if (this.scale === 1) {
      this.context.putImageData(image, 0, 0, 0, rows.top, Width, rows.count);
      return;
    }
    this.sourceContext.putImageData(image, 0, 0, 0, rows.top, Width, rows.count);
    this.context.imageSmoothingEnabled = false;
    const s = this.scale;
    this.context.drawImage(this.source, 0, rows.top, Width, rows.count, 0, rows.top * s, Width * s, rows.count * s);
  }

  pixels() {
    const buffer = this.context.getImageData(0, 0, this.canvas.width, this.canvas.height).data;
    return this.scale === 1 ? new Uint8Array(buffer.buffer) : sampleBlocks(buffer, this.scale, false);
  }
}

// Is the browser's WebGL drawn by the processor (a software renderer)? It then costs more
// processor time than the 2D canvas.
function softwareWebGl() {
  const gl = document.createElement('canvas').getContext('webgl', { failIfMajorPerformanceCaveat: true });
  if (!gl) return true;
  const info = gl.getExtension('WEBGL_debug_renderer_info');
  const renderer = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : '';
  gl.getExtension('WEBGL_lose_context')?.loseContext();
  return /swiftshader|llvmpipe|softpipe|software/i.test(renderer);
}

// 'webgl', '2d', or 'auto': WebGL where the browser draws it on a graphics processor, else the 2D canvas.
export function makePainter(canvas, wanted) {
  if (wanted === 'webgl' || (wanted !== '2d' && !softwareWebGl())) {
    // The drawing buffer is kept between frames: Firefox's recording of the canvas reads it after
    // the frame has been shown, and finds it cleared otherwise.
    const gl = canvas.getContext('webgl', {
      alpha: false, antialias: false, depth: false, stencil: false, premultipliedAlpha: false, preserveDrawingBuffer: true,
    });
    if (gl) {
      try {
        return new GlPainter(canvas, gl);
      } catch (error) {
        console.warn('WebGL painter failed, using the 2D canvas:', error);
      }
    }
  }
  // A canvas that once had a WebGL context cannot give a 2D one: a fresh canvas takes its place.
  let target = canvas;
  let context = canvas.getContext('2d', { alpha: false });
  if (!context) {
    target = canvas.cloneNode(false);
    canvas.replaceWith(target);
    context = target.getContext('2d', { alpha: false });
  }
  return new CanvasPainter(target, context);
}
