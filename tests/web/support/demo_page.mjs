// The page as a test sees it: its state, its canvas against the native snapshots, and the
// program's way out.
import { spawnSync } from 'node:child_process';

import { SharpPicture } from './native_demo.mjs';

export const WaitingForKey = 'waiting for a key';

// Resolves once the program reads a key with none waiting, its last frame on the canvas.
export async function keyRead(page) {
  await page.waitForFunction((state) => window.dromb?.state === state, { polling: 20 }, WaitingForKey);
}

// Resolves with the exit code once the program has ended.
export async function programEnd(page) {
  await page.waitForFunction(() => window.dromb?.state === 'ended', { polling: 20 });
  return page.evaluate(() => window.dromb.exitCode);
}

// The text of the element `selector` names.
export function text(page, selector) {
  return page.$eval(selector, (element) => element.textContent);
}

// Whether the element `selector` names is laid out and shown.
export function shown(page, selector) {
  return page.$eval(selector, (element) => element.checkVisibility());
}

// The canvas's drawing buffer: { width, height, rgba }, rows from the top.
export async function canvasPicture(page) {
  const { width, height, pixels } = await page.evaluate(() => window.dromb.canvasPixels());
  return { width, height, rgba: new Uint8Array(Buffer.from(pixels, 'base64')) };
}

// The native snapshot as the window's sharp rule shows it at width x height pixels, R G B A.
export function sharpPicture(snapshot, width, height) {
  const run = spawnSync(SharpPicture, [snapshot, String(width), String(height)], { maxBuffer: 1 << 28 });
  if (run.error) throw run.error;
  if (run.status !== 0) throw new Error(`${SharpPicture}: ${String(run.stderr).trim()}`);
  return new Uint8Array(run.stdout.buffer, run.stdout.byteOffset, run.stdout.length);
}

// Where two R G B A pictures of `width` pixels' rows differ by more than `tolerance` in a
// channel, as a sentence; null when they do not.
export function pictureDifference(actual, expected, width, tolerance = 0) {
  if (actual.length !== expected.length) return `sizes differ: ${actual.length} and ${expected.length} bytes`;
  let count = 0, first = -1, most = 0;
  for (let i = 0; i < actual.length; i += 4) {
    const off = Math.max(Math.abs(actual[i] - expected[i]), Math.abs(actual[i + 1] - expected[i + 1]),
      Math.abs(actual[i + 2] - expected[i + 2]), Math.abs(actual[i + 3] - expected[i + 3]));
    most = Math.max(most, off);
    if (off > tolerance) {
      if (first < 0) first = i;
      ++count;
    }
  }
  if (first < 0) return null;
  const pixel = first / 4;
  const show = (p) => `rgba(${Array.from(p.subarray(first, first + 4)).join(',')})`;
  return `${count} pixels differ by more than ${tolerance} (at most ${most}); the first at (${pixel % width}, ` +
    `${Math.floor(pixel / width)}): ${show(actual)} on the page, ${show(expected)} by the rule`;
}

// How far the 2D canvas may be from the rule: the browser's own bilinear filter makes its smooth
// step, a little less exactly than the window's arithmetic (WebGL's shader is that arithmetic,
// to the bit). A plain nearest or bilinear scaling misses by more than this on thousands of pixels.
export const TwoDTolerance = 32;

// Whether the canvas shows the native snapshot at `snapshot` as the window's sharp rule would at
// the canvas's size: null when it does, else where it does not.
export async function differenceFromSnapshot(page, snapshot) {
  const picture = await canvasPicture(page);
  const renderer = await page.evaluate(() => window.dromb.renderer);
  const expected = sharpPicture(snapshot, picture.width, picture.height);
  return pictureDifference(picture.rgba, expected, picture.width, renderer === 'webgl' ? 0 : TwoDTolerance);
}

// The rectangle (x, y, width, height) of a larger R G B A picture `sourceWidth` pixels wide.
export function crop(source, sourceWidth, x, y, width, height) {
  const out = new Uint8Array(width * height * 4);
  for (let row = 0; row < height; ++row) {
    const from = ((y + row) * sourceWidth + x) * 4;
    out.set(source.subarray(from, from + width * 4), row * width * 4);
  }
  return out;
}
