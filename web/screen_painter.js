// Draws the demo's screen on a canvas whose drawing buffer is exactly the device pixels it covers,
// by the window's sharp rule (sharp_rule.js), so that the browser shows it as drawn. With WebGL
// the 8-bit screen is a texture and a fragment shader applies the rule and the palette exactly as
// the window does; without it the module's R G B A pixels go onto a 2D canvas, scaled up in
// whole blocks and then smoothly down by the browser's bilinear filter. Only the rows that changed
// are uploaded, straight from the module's memory: a frame is { indices(), palette(), rgba(),
// top, rows }, the functions giving views.
import { axisTaps, Height, sharpSteps, Width } from './sharp_rule.js';

export { Height, Width };

const VertexShader = `
attribute vec2 corner;
void main() {
  gl_Position = vec4(corner, 0.0, 1.0);
}`;

// Every output pixel reads its column's and its row's tap (the screen pixel it shows and the
// weight of the next one), looks up to four screen pixels in the palette and blends them as the
// window's scaler does: the columns first, each channel rounded down, then the rows.
const FragmentShader = `
precision highp float;
uniform sampler2D indices;
uniform sampler2D palette;
uniform sampler2D columns;
uniform sampler2D rows;
uniform vec2 size;

vec2 tapAt(sampler2D taps, float at, float count) {
  vec4 tap = floor(texture2D(taps, vec2((at + 0.5) / count, 0.5)) * 255.0 + 0.5);
  return vec2(tap.r + tap.g * 256.0, tap.b);
}

vec3 colourAt(float x, float y) {
  float index = floor(texture2D(indices, vec2((x + 0.5) / ${Width}.0, (y + 0.5) / ${Height}.0)).r * 255.0 + 0.5);
  return floor(texture2D(palette, vec2((index + 0.5) / 256.0, 0.5)).rgb * 255.0 + 0.5);
}

vec3 blend(vec3 near, vec3 far, float weight) {
  return floor((near * (256.0 - weight) + far * weight) / 256.0);
}

vec3 rowAt(vec2 column, float y) {
  vec3 colour = colourAt(column.x, y);
  return column.y > 0.0 ? blend(colour, colourAt(column.x + 1.0, y), column.y) : colour;
}

void main() {
  vec2 column = tapAt(columns, floor(gl_FragCoord.x), size.x);
  vec2 row = tapAt(rows, size.y - 1.0 - floor(gl_FragCoord.y), size.y);
  vec3 colour = rowAt(column, row.x);
  if (row.y > 0.0) colour = blend(colour, rowAt(column, row.x + 1.0), row.y);
  gl_FragColor = vec4(colour / 255.0, 1.0);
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

// An axis's taps as a row of R G B A texels: the screen coordinate in R and G, the weight in B.
function tapTexels(taps) {
  const texels = new Uint8Array(taps.length * 2);
  for (let i = 0; i < taps.length / 2; ++i) {
    texels[4 * i] = taps[2 * i] & 0xff;
    texels[4 * i + 1] = taps[2 * i] >> 8;
    texels[4 * i + 2] = taps[2 * i + 1];
  }
  return texels;
}

// The canvas's size kept within what the context can draw (a drawing buffer the browser cannot
// make is made smaller, and the browser scales it the rest of the way).
function drawableSize(width, height, limit) {
  const shrink = Math.min(1, limit / width, limit / height);
  return [Math.max(1, Math.floor(width * shrink)), Math.max(1, Math.floor(height * shrink))];
}

class GlPainter {
  constructor(canvas, gl) {
    this.name = 'webgl';
    this.drawsIndices = true;
    this.canvas = canvas;
    this.gl = gl;
    this.frame = null;
    this.palette = new Uint8Array(256 * 4).fill(255);
    this.dirty = new DirtyRows();
    const highp = gl.getShaderPrecisionFormat(gl.FRAGMENT_SHADER, gl.HIGH_FLOAT);
    if (!highp || highp.precision < 23) throw new Error('no high-precision floats in fragment shaders');
    this.limit = Math.min(gl.getParameter(gl.MAX_TEXTURE_SIZE), ...gl.getParameter(gl.MAX_VIEWPORT_DIMS));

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

  // The shader, the square it covers and the textures; everything is to be uploaded again.
  setUp() {
    const gl = this.gl;
    const program = gl.createProgram();
    gl.attachShader(program, compile(gl, gl.VERTEX_SHADER, VertexShader));
    gl.attachShader(program, compile(gl, gl.FRAGMENT_SHADER, FragmentShader));
    gl.linkProgram(program);
    if (!gl.getProgramParameter(program, gl.LINK_STATUS)) throw new Error(gl.getProgramInfoLog(program));
    gl.useProgram(program);
    this.program = program;
    gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);
    const corner = gl.getAttribLocation(program, 'corner');
    gl.enableVertexAttribArray(corner);
    gl.vertexAttribPointer(corner, 2, gl.FLOAT, false, 0, 0);
    gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
    gl.disable(gl.DITHER);  // Every colour exactly as computed.

    this.indexTexture = pixelTexture(gl, 0);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.LUMINANCE, Width, Height, 0, gl.LUMINANCE, gl.UNSIGNED_BYTE,
      new Uint8Array(Width * Height));
    this.paletteTexture = pixelTexture(gl, 1);
    this.palette.fill(255);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 256, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, this.palette);
    this.columnTexture = pixelTexture(gl, 2);
    this.rowTexture = pixelTexture(gl, 3);
    for (const [name, unit] of [['indices', 0], ['palette', 1], ['columns', 2], ['rows', 3]]) {
      gl.uniform1i(gl.getUniformLocation(program, name), unit);
    }
    this.dirty.all();
    this.uploadTaps();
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

  // The drawing buffer becomes width x height pixels (at most what the context takes).
  setSize(width, height) {
    const [w, h] = drawableSize(width, height, this.limit);
    if (w === this.canvas.width && h === this.canvas.height && this.steps) return;
    this.canvas.width = w;
    this.canvas.height = h;
    this.uploadTaps();
  }

  uploadTaps() {
    const gl = this.gl;
    const { width, height } = this.canvas;
    this.steps = sharpSteps(width, height);
    const { upscale, smooth } = this.steps;
    for (const [texture, unit, taps] of [[this.columnTexture, 2, axisTaps(Width, width, upscale, smooth)],
      [this.rowTexture, 3, axisTaps(Height, height, upscale, smooth)]]) {
      gl.activeTexture(gl.TEXTURE0 + unit);
      gl.bindTexture(gl.TEXTURE_2D, texture);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, taps.length / 2, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, tapTexels(taps));
    }
    gl.uniform2f(gl.getUniformLocation(this.program, 'size'), width, height);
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

  // The canvas's R G B A pixels, rows from the top.
  pixels() {
    this.draw();
    const gl = this.gl;
    const { width, height } = this.canvas;
    const buffer = new Uint8Array(width * height * 4);
    gl.readPixels(0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE, buffer);
    const out = new Uint8Array(buffer.length);
    for (let y = 0; y < height; ++y) out.set(buffer.subarray((height - 1 - y) * width * 4, (height - y) * width * 4), y * width * 4);
    return out;
  }
}

function canvas2d(width, height) {
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  return { canvas, context: canvas.getContext('2d', { alpha: false }) };
}

class CanvasPainter {
  constructor(canvas, context) {
    this.name = '2d';
    this.drawsIndices = false;
    this.canvas = canvas;
    this.context = context;
    this.frame = null;
    this.image = new ImageData(Width, Height);  // Over the module's memory once a frame has come.
    this.dirty = new DirtyRows();
    this.source = canvas2d(Width, Height);  // The screen at its own size.
    this.blocks = null;                     // The screen in whole blocks, before the smooth step.
    this.setSize(canvas.width, canvas.height);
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

  setSize(width, height) {
    if (width === this.canvas.width && height === this.canvas.height && this.steps) return;
    this.canvas.width = width;  // Clears the canvas: everything is drawn again.
    this.canvas.height = height;
    this.steps = sharpSteps(width, height);
    const { upscale, smooth } = this.steps;
    this.blocks = smooth && upscale > 1 ? canvas2d(Width * upscale, Height * upscale) : null;
    this.dirty.all();
  }

  draw() {
    const rows = this.dirty.take();
    if (!this.frame || rows.count === 0) return;
    const image = this.currentImage();
    const { width, height } = this.canvas;
    if (width === Width && height === Height) {
      this.context.putImageData(image, 0, 0, 0, rows.top, Width, rows.count);
      return;
    }
    this.source.context.putImageData(image, 0, 0, 0, rows.top, Width, rows.count);
    if (!this.steps.smooth) {  // An exact multiple: whole blocks straight onto the canvas.
      const scale = width / Width;
      this.context.imageSmoothingEnabled = false;
      this.context.drawImage(this.source.canvas, 0, rows.top, Width, rows.count, 0, rows.top * scale, width, rows.count * scale);
      return;
    }
    let from = this.source;
    if (this.blocks) {
      const scale = this.steps.upscale;
      this.blocks.context.imageSmoothingEnabled = false;
      this.blocks.context.drawImage(this.source.canvas, 0, rows.top, Width, rows.count,
        0, rows.top * scale, Width * scale, rows.count * scale);
      from = this.blocks;
    }
    // The smooth step over the canvas's rows that show the changed ones, a row of margin each side
    // for the blend with their neighbours.
    const top = Math.max(0, Math.floor((rows.top - 1) * height / Height));
    const bottom = Math.min(height, Math.ceil((rows.top + rows.count + 1) * height / Height));
    const context = this.context;
    context.save();
    context.beginPath();
    context.rect(0, top, width, bottom - top);
    context.clip();
    context.imageSmoothingEnabled = true;
    context.imageSmoothingQuality = 'low';  // Bilinear: each pixel from the two blocks around it.
    context.drawImage(from.canvas, 0, 0, width, height);
    context.restore();
  }

  pixels() {
    return new Uint8Array(this.context.getImageData(0, 0, this.canvas.width, this.canvas.height).data.buffer);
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

// 'webgl', '2d', or 'auto': WebGL where the browser draws it on a graphics processor, else the 2D
// canvas. The painter draws onto `canvas`, or onto a fresh canvas that takes its place.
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
