// Serves the built page (web-dist/) over HTTP, as a web server for it should: each file with its
// MIME type (application/wasm for the module), the .br or .gz file the build made beside it when
// the browser takes that encoding (Content-Encoding, Vary), and caching that fits the build: the
// files of one build, in a folder named by their contents' hash, are kept for a year and never
// asked for again; the few files at the top (the page, its service worker and manifest) are
// checked with the server at every use. Node.js 18 or newer; `node web_server.mjs [FOLDER] [PORT]`.
import { createReadStream } from 'node:fs';
import { stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { pathToFileURL } from 'node:url';

export const ContentTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.txt': 'text/plain; charset=utf-8',
  '.webm': 'video/webm',
};

// The encodings the build writes, in the order the server prefers them, with their file suffixes.
const Encodings = [
  { name: 'br', suffix: '.br' },
  { name: 'gzip', suffix: '.gz' },
];

// A folder of one build's files: named by 16 hex digits of their hash.
const BuildFolder = /^\/[0-9a-f]{16}\//;
export const ImmutableCaching = 'public, max-age=31536000, immutable';
export const CheckedCaching = 'no-cache';

// The q-value of each coding an Accept-Encoding header names ("br;q=0.8, gzip, *;q=0").
export function acceptedCodings(header) {
  const codings = new Map();
  for (const part of String(header ?? '').split(',')) {
    const [name, ...parameters] = part.split(';').map((text) => text.trim().toLowerCase());
    if (!name) continue;
    let quality = 1;
    for (const parameter of parameters) {
      const match = /^q\s*=\s*([0-9.]+)$/.exec(parameter);
      if (match) quality = Math.min(1, Math.max(0, Number.parseFloat(match[1]) || 0));
    }
    codings.set(name, quality);
  }
  return codings;
}

// Which of the `available` encodings ('br', 'gzip') to send for an Accept-Encoding header: the
// one the browser rates highest, the server's order breaking ties; null for none (the plain file).
export function chooseEncoding(header, available) {
  const codings = acceptedCodings(header);
  let best = null, bestQuality = 0;
  for (const { name } of Encodings) {
    if (!available.includes(name)) continue;
    const quality = codings.get(name) ?? codings.get('*') ?? 0;
    if (quality > bestQuality) {
      best = name;
      bestQuality = quality;
    }
  }
  return best;
}

export function cacheControlOf(urlPath) {
  return BuildFolder.test(urlPath) ? ImmutableCaching : CheckedCaching;
}

async function fileStat(path) {
  try {
    const info = await stat(path);
    return info.isFile() ? info : null;
  } catch {
    return null;
  }
}

// The file under `root` that a request's path names, or null when it names none or leaves root.
async function fileOf(root, urlPath) {
  let path;
  try {
    path = decodeURIComponent(urlPath);
  } catch {
    return null;
  }
  if (path.includes('\0')) return null;
  if (path.endsWith('/')) path += 'index.html';
  const file = resolve(join(root, normalize(path)));
  if (file !== root && !file.startsWith(root + sep)) return null;
  const info = await fileStat(file);
  return info ? { file, info } : null;
}

async function answer(root, request, response) {
  response.setHeader('X-Content-Type-Options', 'nosniff');
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.writeHead(405, { Allow: 'GET, HEAD', 'Content-Type': ContentTypes['.txt'] }).end('method not allowed\n');
    return;
  }
  const urlPath = new URL(request.url, 'http://localhost').pathname;
  const found = await fileOf(root, urlPath);
  if (!found) {
    response.writeHead(404, { 'Content-Type': ContentTypes['.txt'], 'Cache-Control': CheckedCaching }).end('not found\n');
    return;
  }
  const variants = [];
  for (const encoding of Encodings) {
    const info = await fileStat(found.file + encoding.suffix);
    if (info) variants.push({ ...encoding, info });
  }
  const encoding = chooseEncoding(request.headers['accept-encoding'], variants.map((variant) => variant.name));
  const variant = variants.find((candidate) => candidate.name === encoding);
  const file = variant ? found.file + variant.suffix : found.file;
  const info = variant ? variant.info : found.info;

  const headers = {
    'Content-Type': ContentTypes[extname(found.file).toLowerCase()] ?? 'application/octet-stream',
    'Cache-Control': cacheControlOf(urlPath),
    'Last-Modified': found.info.mtime.toUTCString(),
    ETag: `"${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}${variant ? `-${variant.name}` : ''}"`,
  };
  if (variants.length > 0) headers.Vary = 'Accept-Encoding';
  if (variant) headers['Content-Encoding'] = variant.name;

  const tags = request.headers['if-none-match'];
  const notModified = tags !== undefined
    ? tags.split(',').map((tag) => tag.trim().replace(/^W\//, '')).some((tag) => tag === headers.ETag || tag === '*')
    : request.headers['if-modified-since'] !== undefined &&
      Date.parse(request.headers['if-modified-since']) >= Math.floor(found.info.mtimeMs / 1000) * 1000;
  if (notModified) {
    delete headers['Content-Type'];
    response.writeHead(304, headers).end();
    return;
  }
  headers['Content-Length'] = info.size;
  response.writeHead(200, headers);
  if (request.method === 'HEAD') {
    response.end();
    return;
  }
  const stream = createReadStream(file);
  stream.on('error', () => response.destroy());
  stream.pipe(response);
}

// Serves `root` on host:port (0: a free port). Resolves to { url, port, close() } once it listens.
export function startPageServer({ root, port = 8080, host = '127.0.0.1' }) {
  const folder = resolve(root);
  const server = createServer((request, response) => {
    answer(folder, request, response).catch(() => {
      if (!response.headersSent) response.writeHead(500).end();
      else response.destroy();
    });
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => {
      const { port: bound } = server.address();
      done({
        url: `http://${host}:${bound}/`,
        port: bound,
        close: () => new Promise((closed) => {
          server.close(closed);
          server.closeAllConnections?.();
        }),
      });
    });
  });
}

if (process.argv[1] && import.meta.url === pathToFileURL(resolve(process.argv[1])).href) {
  const [root = 'web-dist', portText = '8080'] = process.argv.slice(2);
  const port = Number(portText);
  if (!/^[0-9]+$/.test(portText) || port > 65535) {
    console.error(`web-serve: the port must be a number from 0 to 65535, got '${portText}'`);
    process.exit(2);
  }
  startPageServer({ root, port }).then(({ url }) => {
    console.log(`web-serve: serving ${root} on ${url} (add ?seed=1, ?speed=fast or ?script=... for settings; Ctrl+C stops it)`);
  }, (error) => {
    console.error(`web-serve: cannot listen on port ${port}: ${error.message}`);
    process.exit(1);
  });
}
