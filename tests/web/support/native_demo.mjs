// The native build, headless: the same program and script, for the pictures the page must match.
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const Root = resolve(dirname(fileURLToPath(import.meta.url)), '../../..');

export const NativeDemo = process.env.NATIVE_DEMO_BINARY ?? join(Root, 'build/dromb-demo');
// The window's sharp rule applied to a snapshot (tests/support/sharp_picture_main.cpp).
export const SharpPicture = process.env.SHARP_PICTURE_BINARY ?? join(dirname(NativeDemo), 'sharp-picture');
export const WebDist = process.env.WEB_DIST_DIR ?? join(Root, 'web-dist');

// The folder of the built page's own files, named by their hash, relative to WebDist.
export function buildFolder() {
  const folders = readdirSync(WebDist).filter((name) => /^[0-9a-f]{16}$/.test(name));
  if (folders.length !== 1) throw new Error(`${WebDist} should hold one build's folder, not ${folders.length}`);
  return folders[0];
}

// Runs the demo headless with the given seed; presses `keys` one by one, and before each and
// after the last waits for the program's key read and writes the screen; then types `finalKeys`
// (one key or a list). Returns the exit code and the snapshot paths, one per key wait.
export function runHeadless(seed, keys, finalKeys) {
  if (!existsSync(NativeDemo)) throw new Error(`${NativeDemo} is missing: build the native demo first`);
  const folder = mkdtempSync(join(tmpdir(), 'dromb-web-'));
  const shots = [];
  const tokens = [];
  for (const key of [null, ...keys]) {
    if (key !== null) tokens.push(key);
    const shot = join(folder, `${shots.length}.png`);
    tokens.push('wait', `shot:${shot}`);
    shots.push(shot);
  }
  tokens.push(...[finalKeys].flat());
  const run = spawnSync(NativeDemo, [], {
    cwd: dirname(NativeDemo),  // InitGraph finds the driver file in the current directory.
    env: { ...process.env, DROMB_VIDEO: 'headless', DROMB_SEED: String(seed), DROMB_SCRIPT: tokens.join(' ') },
    encoding: 'utf8',
    timeout: 60_000,
  });
  if (run.error) throw run.error;
  return { code: run.status, stderr: run.stderr, shots };
}
