// The picture is drawn by the window's sharp rule at exactly the device pixels it covers:
// whole-factor blocks to the next size at or above, then smoothly down. The canvas's drawing
// buffer is held to the rule computed natively from the snapshot (to the bit by WebGL), and the
// screenshot to the drawing buffer: the browser shows it unscaled, at any pixel ratio.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';

import { canvasPicture, crop, differenceFromSnapshot, keyRead, pictureDifference } from './support/demo_page.mjs';
import { readRgbaPng } from './support/indexed_png.mjs';
import { press } from './support/keys.mjs';
import { runHeadless } from './support/native_demo.mjs';
import { inEveryBrowser, useSession } from './support/page_session.mjs';

const Seed = 1;
const Screen = { width: 1800, height: 1350 };

// The screenshot's pixels under the canvas equal its drawing buffer: nothing rescaled it.
async function shownUnscaled(page) {
  const picture = await canvasPicture(page);
  const { box, ratio } = await page.evaluate(() => ({
    box: document.getElementById('screen').getBoundingClientRect().toJSON(), ratio: window.devicePixelRatio,
  }));
  const shot = readRgbaPng(Buffer.from(await page.screenshot()));
  // The box's edges each on their nearest device pixel (as the page computes its size): a pixel's
  // rounding either way is allowed for where the box starts, and for a last row that Firefox
  // lays a fraction of a pixel past the window's bottom.
  for (const dy of [0, 1, -1]) {
    for (const dx of [0, 1, -1]) {
      const x = Math.round(box.x * ratio) + dx, y = Math.round(box.y * ratio) + dy;
      const rows = Math.min(picture.height, shot.height - y);
      if (x < 0 || y < 0 || x + picture.width > shot.width || rows < picture.height - 1) continue;
      const shown = crop(shot.rgba, shot.width, x, y, picture.width, rows);
      if (pictureDifference(shown, picture.rgba.subarray(0, shown.length), picture.width, 2) === null) return null;
    }
  }
  return `the screenshot (${shot.width}x${shot.height}) does not show the ${picture.width}x${picture.height} drawing buffer unscaled`;
}

inEveryBrowser('the sharp rule', (browserName) => {
  for (const ratio of [1, 1.25]) {
    describeRatio(browserName, ratio);
  }
});

function describeRatio(browserName, ratio) {
  describe(`at ${ratio} device pixels per CSS pixel`, () => testsAtRatio(browserName, ratio));
}

function testsAtRatio(browserName, ratio) {
  const session = useSession(browserName, { screen: Screen, pixelRatio: ratio === 1 ? null : ratio });
  for (const renderer of ['2d', 'webgl']) {
    test(`at ${ratio} device pixels per CSS pixel, drawn by ${renderer}: in the window and fullscreen`, async () => {
      const chart = runHeadless(Seed, ['b'], 'q').shots[1];
      const { page, context, errors } = await session.open(`?seed=${Seed}&script=b&renderer=${renderer}`, null);
      await keyRead(page);
      const windowed = await page.evaluate(() => window.dromb.layout);
      assert.ok(windowed.width > 800 && windowed.smooth, `${JSON.stringify(windowed)}: filled by the rule`);
      assert.equal(await differenceFromSnapshot(page, chart), null, 'in the window');
      assert.equal(await shownUnscaled(page), null, 'in the window');

      await press(page, 'Alt+Enter');
      await page.waitForFunction(() => document.fullscreenElement !== null &&
        Math.abs(window.dromb.layout.height - screen.height * window.devicePixelRatio) <= 1);
      const full = await page.evaluate(() => window.dromb.layout);
      // The whole screen's height, in blocks of ceil(width / 800), then down.
      const screenHeight = await page.evaluate(() => Math.round(screen.height * window.devicePixelRatio));
      assert.ok(Math.abs(full.height - screenHeight) <= 1, `${full.height} rows on a screen of ${screenHeight}`);
      assert.deepEqual([full.upscale, full.smooth], [Math.ceil(full.width / 800), true]);
      assert.equal(await differenceFromSnapshot(page, chart), null, 'fullscreen');
      assert.equal(await shownUnscaled(page), null, 'fullscreen');

      await press(page, 'Alt+Enter');
      await page.waitForFunction(() => document.fullscreenElement === null);
      assert.deepEqual(errors, []);
      await context.close();
    });
  }
}
