// Reads the native build's snapshots: 8-bit indexed PNG files, as the platform writes them.
import { readFileSync } from 'node:fs';
import { inflateSync } from 'node:zlib';

const Signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

function paeth(left, up, upLeft) {
  const estimate = left + up - upLeft;
  const toLeft = Math.abs(estimate - left);
  const toUp = Math.abs(estimate - up);
  const toUpLeft = Math.abs(estimate - upLeft);
  if (toLeft <= toUp && toLeft <= toUpLeft) return left;
  return toUp <= toUpLeft ? up : upLeft;
}

// Undoes the per-row filters of a one-byte-per-pixel image.
function unfilter(data, width, height) {
  const pixels = new Uint8Array(width * height);
  let at = 0;
  for (let y = 0; y < height; ++y) {
    const filter = data[at++];
    const row = y * width;
    for (let x = 0; x < width; ++x) {
      const raw = data[at++];
      const left = x > 0 ? pixels[row + x - 1] : 0;
      const up = y > 0 ? pixels[row - width + x] : 0;
      const upLeft = x > 0 && y > 0 ? pixels[row - width + x - 1] : 0;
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

// Returns { width, height, rgba }: the palette applied, alpha 255, as a canvas holds it.
export function readIndexedPng(path) {
  const file = readFileSync(path);
  if (!file.subarray(0, 8).equals(Signature)) throw new Error(`${path}: not a PNG file`);
  let width = 0, height = 0, palette = null;
  const compressed = [];
  for (let at = 8; at < file.length;) {
    const length = file.readUInt32BE(at);
    const type = file.toString('latin1', at + 4, at + 8);
    const body = file.subarray(at + 8, at + 8 + length);
    at += 12 + length;
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[9] !== 3 || body[12] !== 0) throw new Error(`${path}: not 8-bit indexed`);
    } else if (type === 'PLTE') {
      palette = body;
    } else if (type === 'IDAT') {
      compressed.push(body);
    }
  }
  if (!palette) throw new Error(`${path}: no palette`);
  const indices = unfilter(inflateSync(Buffer.concat(compressed)), width, height);
  const rgba = new Uint8Array(width * height * 4);
  for (let i = 0; i < indices.length; ++i) {
    const entry = indices[i] * 3;
    rgba.set([palette[entry], palette[entry + 1], palette[entry + 2], 255], i * 4);
  }
  return { width, height, rgba };
}
