// An 8-bit indexed PNG of the screen, as the native build writes its snapshots: the palette as
// PLTE, one byte per pixel holding its palette index, rows unfiltered, compressed by the browser's
// own zlib (CompressionStream).
const Signature = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];

const CrcTable = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; ++n) {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

function crc32(bytes) {
  let crc = 0xffffffff;
  for (const byte of bytes) crc = CrcTable[(crc ^ byte) & 0xff] ^ (crc >>> 8);
  return (crc ^ 0xffffffff) >>> 0;
}

// Length, type, body and the CRC of type and body.
function chunk(type, body) {
  const bytes = new Uint8Array(12 + body.length);
  const view = new DataView(bytes.buffer);
  view.setUint32(0, body.length);
  for (let i = 0; i < 4; ++i) bytes[4 + i] = type.charCodeAt(i);
  bytes.set(body, 8);
  view.setUint32(8 + body.length, crc32(bytes.subarray(4, 8 + body.length)));
  return bytes;
}

export function canEncodeIndexedPng() {
  return typeof CompressionStream === 'function';
}

// Resolves to a Blob of type image/png; `indices` holds width * height bytes, `palette` 768.
export async function encodeIndexedPng(width, height, indices, palette) {
  const rows = new Uint8Array((width + 1) * height);  // Each row: filter type 0, then its indices.
  for (let y = 0; y < height; ++y) rows.set(indices.subarray(y * width, (y + 1) * width), y * (width + 1) + 1);
  const deflated = new Blob([rows]).stream().pipeThrough(new CompressionStream('deflate'));
  const compressed = new Uint8Array(await new Response(deflated).arrayBuffer());

  const header = new Uint8Array(13);
  const view = new DataView(header.buffer);
  view.setUint32(0, width);
  view.setUint32(4, height);
  header.set([8, 3, 0, 0, 0], 8);  // 8 bits, indexed colour, deflate, no filter choice, no interlace.
  return new Blob([
    new Uint8Array(Signature),
    chunk('IHDR', header),
    chunk('PLTE', palette),
    chunk('IDAT', compressed),
    chunk('IEND', new Uint8Array(0)),
  ], { type: 'image/png' });
}
