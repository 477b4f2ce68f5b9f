// The page's server (scripts/web_server.mjs, what web-serve.sh runs): the encoding it picks for
// every kind of Accept-Encoding, and what it answers for a folder laid out as the build lays it out.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gunzipSync, brotliDecompressSync, gzipSync, brotliCompressSync } from 'node:zlib';

import { chooseEncoding, ImmutableCaching, startPageServer } from '../../scripts/web_server.mjs';

describe('the server\'s choice of encoding', () => {
  // [Accept-Encoding, encodings the build wrote, the one sent]
  const Cases = [
    ['gzip, deflate, br, zstd', ['br', 'gzip'], 'br'],
    ['gzip, deflate, br', ['gzip'], 'gzip'],
    ['gzip', ['br', 'gzip'], 'gzip'],
    ['br;q=0.5, gzip;q=0.8', ['br', 'gzip'], 'gzip'],
    ['br;q=1, gzip;q=1', ['br', 'gzip'], 'br'],
    ['br;q=0, gzip', ['br', 'gzip'], 'gzip'],
    ['*', ['br', 'gzip'], 'br'],
    ['*;q=0.2, br;q=0', ['br', 'gzip'], 'gzip'],
    ['identity', ['br', 'gzip'], null],
    ['', ['br', 'gzip'], null],
    [undefined, ['br', 'gzip'], null],
    ['BR', ['br'], 'br'],
    [' gzip ; q = 0.5 ', ['gzip'], 'gzip'],
    ['gzip;q=0', ['gzip'], null],
    ['br', [], null],
  ];
  for (const [header, available, expected] of Cases) {
    test(`${JSON.stringify(header)} with ${available.join(' and ') || 'no copies'}: ${expected ?? 'the plain file'}`, () => {
      assert.equal(chooseEncoding(header, available), expected);
    });
  }

  // Any header at all: never a throw, only an encoding that was written and that the header does not refuse.
  test('any header gives an encoding it accepts, or none', () => {
    const pieces = ['br', 'gzip', '*', 'identity', 'deflate', ';', ',', 'q=', '0', '1', '0.5', ' ', '=', '\t', 'q', '.', '-1', 'é'];
    let seed = 7;
    const random = (n) => {
      seed = (seed * 1103515245 + 12345) % 2147483648;
      return seed % n;
    };
    for (let i = 0; i < 5000; ++i) {
      const header = Array.from({ length: random(12) }, () => pieces[random(pieces.length)]).join('');
      const available = [['br', 'gzip'], ['br'], ['gzip'], []][random(4)];
      const chosen = chooseEncoding(header, available);
      if (chosen === null) continue;
      assert.ok(available.includes(chosen), `${header}: ${chosen} was not written`);
      const named = header.toLowerCase().split(',').map((part) => part.split(';')[0].trim());
      assert.ok(named.includes(chosen) || named.includes('*'), `${JSON.stringify(header)} does not name ${chosen}`);
      const refusal = new RegExp(`(^|,)\\s*${chosen}\\s*;\\s*q\\s*=\\s*(0+\\.?0*|\\.0+)\\s*(,|$)`, 'i');
      assert.ok(!refusal.test(header), `${JSON.stringify(header)} refuses ${chosen}`);
    }
  });
});

// Resolves to { status, headers, body } of one request to the server.
function get(url, { method = 'GET', headers = {} } = {}) {
  return new Promise((resolve, reject) => {
    const sent = request(url, { method, headers }, (response) => {
      const parts = [];
      response.on('data', (part) => parts.push(part));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(parts) }));
    });
    sent.on('error', reject);
    sent.end();
  });
}

describe('the server\'s answers', () => {
  const Build = '0123456789abcdef';
  const module = Buffer.from('\0asm\x01\0\0\0'.repeat(200), 'latin1');
  const page = Buffer.from('<!doctype html><title>page</title>'.repeat(20));
  let server;
  let folder;
  before(async () => {
    // The served root and, beside it, a file that must stay out of reach.
    folder = mkdtempSync(join(tmpdir(), 'dromb-served-'));
    const root = join(folder, 'root');
    mkdirSync(join(root, Build), { recursive: true });
    writeFileSync(join(root, 'index.html'), page);
    writeFileSync(join(root, 'index.html.gz'), gzipSync(page));
    writeFileSync(join(root, 'icon-192.png'), Buffer.from([0x89, 0x50, 0x4e, 0x47]));
    writeFileSync(join(root, Build, 'dromb-demo.wasm'), module);
    writeFileSync(join(root, Build, 'dromb-demo.wasm.br'), brotliCompressSync(module));
    writeFileSync(join(root, Build, 'dromb-demo.wasm.gz'), gzipSync(module));
    writeFileSync(join(folder, 'outside.txt'), 'not served');
    server = await startPageServer({ root, port: 0 });
  });
  after(async () => {
    await server.close();
    rmSync(folder, { recursive: true, force: true });
  });

  test('the module: its MIME type, in Brotli where taken, kept for good', async () => {
    const url = `${server.url}${Build}/dromb-demo.wasm`;
    const brotli = await get(url, { headers: { 'Accept-Encoding': 'gzip, deflate, br' } });
    assert.equal(brotli.status, 200);
    assert.equal(brotli.headers['content-type'], 'application/wasm');
    assert.equal(brotli.headers['content-encoding'], 'br');
    assert.equal(brotli.headers.vary, 'Accept-Encoding');
    assert.equal(brotli.headers['cache-control'], ImmutableCaching);
    assert.equal(Number(brotli.headers['content-length']), brotli.body.length);
    assert.deepEqual(brotliDecompressSync(brotli.body), module);

    const gzip = await get(url, { headers: { 'Accept-Encoding': 'gzip' } });
    assert.equal(gzip.headers['content-encoding'], 'gzip');
    assert.deepEqual(gunzipSync(gzip.body), module);

    const plain = await get(url);
    assert.equal(plain.headers['content-encoding'], undefined);
    assert.equal(plain.headers.vary, 'Accept-Encoding');
    assert.deepEqual(plain.body, module);
    assert.notEqual(plain.headers.etag, brotli.headers.etag, 'each encoding is a representation of its own');
  });

  test('the page at / is checked at every use, and a 304 answers its ETag', async () => {
    const first = await get(server.url, { headers: { 'Accept-Encoding': 'br, gzip' } });
    assert.equal(first.status, 200);
    assert.equal(first.headers['content-type'], 'text/html; charset=utf-8');
    assert.equal(first.headers['content-encoding'], 'gzip', 'the only copy written');
    assert.equal(first.headers['cache-control'], 'no-cache');
    assert.deepEqual(gunzipSync(first.body), page);

    const again = await get(server.url, { headers: { 'Accept-Encoding': 'br, gzip', 'If-None-Match': first.headers.etag } });
    assert.equal(again.status, 304);
    assert.equal(again.body.length, 0);
    const since = await get(`${server.url}index.html`, { headers: { 'If-Modified-Since': first.headers['last-modified'] } });
    assert.equal(since.status, 304);
  });

  test('HEAD gives the headers alone; other methods, missing files and paths out of the folder are refused', async () => {
    const head = await get(`${server.url}icon-192.png`, { method: 'HEAD' });
    assert.equal(head.status, 200);
    assert.equal(head.headers['content-type'], 'image/png');
    assert.equal(head.headers['content-length'], '4');
    assert.equal(head.headers.vary, undefined, 'no copies, nothing varies');
    assert.equal(head.body.length, 0);

    assert.equal((await get(server.url, { method: 'POST' })).status, 405);
    assert.equal((await get(`${server.url}missing.js`)).status, 404);
    assert.equal((await get(`${server.url}..%2foutside.txt`)).status, 404);
    assert.equal((await get(`${server.url}%2e%2e/outside.txt`)).status, 404);
    assert.equal((await get(`${server.url}%E0%A4%A`)).status, 404, 'a malformed escape');
    assert.equal((await get(`${server.url}${Build}`)).status, 404, 'a folder');
  });
});
