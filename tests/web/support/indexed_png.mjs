// Reads PNG files: the native build's snapshots (8-bit indexed, as the platform writes them) and
// the browser's screenshots (8-bit RGB or RGBA).
import { readFileSync } from 'node:fs';
import { inflateSync } from 'node:zlib';

const Signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
const ChannelsOfType = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 };

function paeth(left, up, upLeft) {
  const estimate = left + up - upLeft;
  const toLeft = Math.abs(estimate - left);
  const toUp = Math.abs(estimate - up);
  const toUpLeft = Math.abs(estimate - upLeft);
  if (toLeft <= toUp && toLeft <= toUpLeft) return left;
  return toUp <= toUpLeft ? up : upLeft;
}

// Undoes the per-row filters of an image of `channels` bytes per pixel.
function unfilter(data, width, height, channels) {
  const stride = width * channels;
  const pixels = new Uint8Array(stride * height);
  let at = 0;
  for (let y = 0; y < height; ++y) {
    const filter = data[at++];
    const row = y * stride;
    for (let x = 0; x < stride; ++x) {
      const raw = data[at++];
      const left = x >= channels ? pixels[row + x - channels] : 0;
      const up = y > 0 ? pixels[row - stride + x] : 0;
      const upLeft = x >= channels && y > 0 ? pixels[row - stride + x - channels] : 0;
      let predicted;
      switch (filter) {
        case 0: predicted = 0; break;
        case 1: predicted = left; break;
        case 2: predicted = up; break;
        case 3: predicted = (left + up) >> 1; break;
        case 4: predicted = paeth(left, up, upLeft); break;
        default: throw new Error(`unknown PNG row filter ${filter}`);
      }
      pixels[row + x] = (raw + predicted) & 0xff;
    }
  }
  return pixels;
}

// Returns { width, height, colorType, channels, pixels, palette } of an 8-bit, non-interlaced PNG.
export function decodePng(file, name = 'PNG') {
  if (!file.subarray(0, 8).equals(Signature)) throw new Error(`${name}: not a PNG file`);
  let width = 0, height = 0, colorType = -1, palette = null;
  const compressed = [];
  for (let at = 8; at < file.length;) {
    const length = file.readUInt32BE(at);
    const type = file.toString('latin1', at + 4, at + 8);
    const body = file.subarray(at + 8, at + 8 + length);
    at += 12 + length;
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      colorType = body[9];
      if (body[8] !== 8 || !(colorType in ChannelsOfType) || body[12] !== 0) {
        throw new Error(`${name}: not an 8-bit, non-interlaced PNG`);
      }
    } else if (type === 'PLTE') {
      palette = new Uint8Array(body);
    } else if (type === 'IDAT') {
      compressed.push(body);
    }
  }
  const channels = ChannelsOfType[colorType];
  const pixels = unfilter(inflateSync(Buffer.concat(compressed)), width, height, channels);
  return { width, height, colorType, channels, pixels, palette };
}

// Returns { width, height, indices, palette, rgba }: the palette applied, alpha 255, as a canvas
// holds it.
export function readIndexedPng(path) {
  const file = Buffer.isBuffer(path) ? path : readFileSync(path);
  const png = decodePng(file, Buffer.isBuffer(path) ? 'PNG' : path);
  if (png.colorType !== 3) throw new Error(`${path}: not 8-bit indexed`);
  if (!png.palette) throw new Error(`${path}: no palette`);
  const rgba = new Uint8Array(png.width * png.height * 4);
  for (let i = 0; i < png.pixels.length; ++i) {
    const entry = png.pixels[i] * 3;
    rgba.set([png.palette[entry], png.palette[entry + 1], png.palette[entry + 2], 255], i * 4);
  }
  return { width: png.width, height: png.height, indices: png.pixels, palette: png.palette, rgba };
}

// Any 8-bit RGB or RGBA PNG (a screenshot) as R G B A.
export function readRgbaPng(file) {
  const png = decodePng(file);
  if (png.channels === 4) return { width: png.width, height: png.height, rgba: png.pixels };
  if (png.channels !== 3) throw new Error('not an RGB or RGBA PNG');
  const rgba = new Uint8Array(png.width * png.height * 4).fill(255);
  for (let i = 0, o = 0; i < png.pixels.length; i += 3, o += 4) rgba.set(png.pixels.subarray(i, i + 3), o);
  return { width: png.width, height: png.height, rgba };
}
