// The page's PNG writer, outside the browser: every chunk's CRC is right, and the file decodes to
// the indices and palette it was given, at the screen's size and at sizes whose rows are short.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { gzipSync } from 'node:zlib';

import { encodeIndexedPng } from '../../web/indexed_png.js';
import { readIndexedPng } from './support/indexed_png.mjs';

// zlib's CRC-32 of `bytes`, read from the gzip trailer that carries it: the CRC is computed by a
// code path of its own, not the page's, and works on every Node.js the tests support.
function crc32(bytes) {
  const gzip = gzipSync(bytes);
  return gzip.readUInt32LE(gzip.length - 8);
}

function chunksOf(file) {
  const chunks = [];
  for (let at = 8; at < file.length;) {
    const length = file.readUInt32BE(at);
    chunks.push({
      type: file.toString('latin1', at + 4, at + 8),
      length,
      crc: file.readUInt32BE(at + 8 + length),
      computed: crc32(file.subarray(at + 4, at + 8 + length)),
    });
    at += 12 + length;
  }
  return chunks;
}

describe('the page\'s indexed PNG writer', () => {
  for (const [width, height] of [[800, 600], [1, 1], [3, 2], [257, 5]]) {
    test(`${width}x${height}: chunks in order with their CRCs, pixels and palette as given`, async () => {
      const indices = Uint8Array.from({ length: width * height }, (_, i) => (i * 37 + (i >> 8)) & 0xff);
      const palette = Uint8Array.from({ length: 768 }, (_, i) => (i * 11 + 5) & 0xff);
      const file = Buffer.from(await (await encodeIndexedPng(width, height, indices, palette)).arrayBuffer());

      const chunks = chunksOf(file);
      assert.deepEqual(chunks.map((c) => c.type), ['IHDR', 'PLTE', 'IDAT', 'IEND']);
      for (const chunk of chunks) assert.equal(chunk.crc, chunk.computed, `the CRC of ${chunk.type}`);
      const png = readIndexedPng(file);
      assert.deepEqual([png.width, png.height], [width, height]);
      assert.deepEqual(png.palette, palette);
      assert.deepEqual(png.indices, indices);
    });
  }
});
