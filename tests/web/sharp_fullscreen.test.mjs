// Fullscreen scales the picture by the window's sharp rule: whole-factor nearest neighbour, then
// smoothly to the exact size. Read back from the displayed pixels: the screenshot is closer to
// that than to a plain nearest-neighbour or a plain smooth scaling of the same picture.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { canvasRgba, firstDifference, keyRead } from './support/demo_page.mjs';
import { press } from './support/keys.mjs';
import { readIndexedPng, readRgbaPng } from './support/indexed_png.mjs';
import { runHeadless } from './support/native_demo.mjs';
import { inEveryBrowser, useSession } from './support/page_session.mjs';
import { bilinear, crop, meanDifference, nearest } from './support/resample.mjs';

const Seed = 1;
// 2.25 times the demo's size: whole blocks of 2 by 2, then smoothly by 1.125.
const Screen = { width: 1800, height: 1350 };

inEveryBrowser('fullscreen', (browserName) => {
  const session = useSession(browserName, { screen: Screen });

  for (const renderer of ['2d', 'webgl']) {
    test(`is sharp, drawn by ${renderer}: whole blocks in the canvas, smooth only to the screen's size`, async () => {
      const menu = readIndexedPng(runHeadless(Seed, [], 'q').shots[0]);
      const { page, context, errors } = await session.open(`?seed=${Seed}&renderer=${renderer}`, Screen);
      await keyRead(page);
      assert.equal((await page.evaluate(() => window.dromb.layout)).mode, 'whole', 'in the window, whole pixels');

      await press(page, 'Alt+Enter');
      await page.waitForFunction(() => document.fullscreenElement !== null && window.dromb.layout.mode === 'sharp');
      const layout = await page.evaluate(() => window.dromb.layout);
      assert.deepEqual([layout.width, layout.height, layout.scale], [Screen.width, Screen.height, 2]);
      const backing = await page.evaluate(() => [document.getElementById('screen').width, document.getElementById('screen').height]);
      assert.deepEqual(backing, [1600, 1200]);
      assert.equal(firstDifference(await canvasRgba(page), menu.rgba), null, 'every block of the canvas');

      const box = await page.evaluate(() => document.getElementById('screen').getBoundingClientRect().toJSON());
      const shot = readRgbaPng(Buffer.from(await page.screenshot()));
      const shown = crop(shot.rgba, shot.width, Math.round(box.x), Math.round(box.y), Screen.width, Screen.height);
      const { width, height } = Screen;
      const sharp = meanDifference(shown, bilinear(nearest(menu.rgba, 800, 600, 1600, 1200), 1600, 1200, width, height));
      const plainNearest = meanDifference(shown, nearest(menu.rgba, 800, 600, width, height));
      const plainSmooth = meanDifference(shown, bilinear(menu.rgba, 800, 600, width, height));
      const figures = `mean differences: sharp ${sharp}, nearest ${plainNearest}, smooth ${plainSmooth}`;
      assert.ok(sharp < 0.5 * plainNearest && sharp < 0.5 * plainSmooth, figures);

      await press(page, 'Alt+Enter');
      await page.waitForFunction(() => document.fullscreenElement === null && window.dromb.layout.mode === 'whole');
      assert.deepEqual(errors, []);
      await context.close();
    });
  }
});
