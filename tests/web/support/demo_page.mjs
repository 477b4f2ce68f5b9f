// The page as a test sees it: its state, its canvas, and the program's way out.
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

export async function canvasRgba(page) {
  return new Uint8Array(Buffer.from(await page.evaluate(() => window.dromb.canvasPixels()), 'base64'));
}

// The first pixel where two 800x600 RGBA pictures differ, as a sentence; null when they are equal.
export function firstDifference(actual, expected, width = 800) {
  if (actual.length !== expected.length) return `sizes differ: ${actual.length} and ${expected.length} bytes`;
  let count = 0, first = -1;
  for (let i = 0; i < actual.length; i += 4) {
    if (actual[i] !== expected[i] || actual[i + 1] !== expected[i + 1] ||
        actual[i + 2] !== expected[i + 2] || actual[i + 3] !== expected[i + 3]) {
      if (first < 0) first = i;
      ++count;
    }
  }
  if (first < 0) return null;
  const pixel = first / 4;
  const show = (p) => `rgba(${Array.from(p.subarray(first, first + 4)).join(',')})`;
  return `${count} pixels differ; the first at (${pixel % width}, ${Math.floor(pixel / width)}): ` +
    `${show(actual)} on the page, ${show(expected)} natively`;
}
