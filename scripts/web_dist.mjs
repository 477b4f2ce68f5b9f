// Lays out the built page in its folder: the few files a visitor's browser asks for by a fixed
// name at the top (the page, its service worker, manifest and icons), and every other file of
// this build in a folder named by 16 hex digits of their hash, so that a server may let browsers
// keep those for good. Each text file and the module get a .br and a .gz beside them.
// `node web_dist.mjs BUILD_DIR PAGE_SOURCE_DIR OUT_DIR VERSION`.
import { createHash } from 'node:crypto';
import { mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { extname, join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

import { iconPng, iconSvg } from './web_icons.mjs';

const [buildDir, sourceDir, outDir, version] = process.argv.slice(2);
if (!version) {
  console.error('web-dist: expected BUILD_DIR PAGE_SOURCE_DIR OUT_DIR VERSION');
  process.exit(2);
}

// Files kept at the top, under names that never change.
const TopFiles = ['index.html', 'service_worker.js', 'manifest.webmanifest'];
const Compressible = new Set(['.html', '.js', '.css', '.wasm', '.svg', '.webmanifest', '.json']);

// This build's own files: the page's scripts and style, and the program's module.
const buildFiles = new Map();
for (const name of readdirSync(sourceDir).sort()) {
  if (TopFiles.includes(name) || !['.js', '.css'].includes(extname(name))) continue;
  buildFiles.set(name, readFileSync(join(sourceDir, name)));
}
for (const name of ['dromb-demo.js', 'dromb-demo.wasm']) buildFiles.set(name, readFileSync(join(buildDir, name)));

const hash = createHash('sha256');
for (const [name, bytes] of buildFiles) hash.update(`${name}\0${bytes.length}\0`).update(bytes);
const build = hash.digest('hex').slice(0, 16);

const fill = (text, values) => text.replace(/@([A-Z_]+)@/g, (whole, name) => {
  if (!(name in values)) throw new Error(`web-dist: no value for ${whole}`);
  return values[name];
});
const values = {
  BUILD: build,
  PROJECT_VERSION: version,
  MODULE_BYTES: String(buildFiles.get('dromb-demo.wasm').length),
  BUILD_FILES: JSON.stringify([...buildFiles.keys()].map((name) => `${build}/${name}`)),
};

const written = [];
const write = (path, bytes) => {
  writeFileSync(join(outDir, path), bytes);
  written.push(path);
};
rmSync(outDir, { recursive: true, force: true });
mkdirSync(join(outDir, build), { recursive: true });
for (const name of TopFiles) write(name, fill(readFileSync(join(sourceDir, name), 'utf8'), values));
write('icon.svg', iconSvg());
write('icon-192.png', await iconPng(192));
write('icon-512.png', await iconPng(512));
write('icon-maskable-512.png', await iconPng(512, true));
for (const [name, bytes] of buildFiles) write(join(build, name), bytes);

// Each kept only where it is smaller than the file itself.
for (const path of written.filter((name) => Compressible.has(extname(name)))) {
  const bytes = readFileSync(join(outDir, path));
  const gzip = gzipSync(bytes, { level: 9 });
  const brotli = brotliCompressSync(bytes, {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  });
  if (gzip.length < bytes.length) writeFileSync(join(outDir, `${path}.gz`), gzip);
  if (brotli.length < bytes.length) writeFileSync(join(outDir, `${path}.br`), brotli);
}
console.log(`web-dist: build ${build} in ${outDir}/`);
