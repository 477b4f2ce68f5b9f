// The page on a phone, as a visitor with no keyboard uses it: the on-screen keys drive the whole
// tour of the main menu, the picture at every key read equal to the native run's, and the picture
// at a phone's width is scaled up by the sharp rule, never shrunk or blurred.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { setTimeout as delay } from 'node:timers/promises';

import { differenceFromSnapshot, keyRead, programEnd, shown, text } from './support/demo_page.mjs';
import { runHeadless } from './support/native_demo.mjs';
import { inEveryBrowser, Phone, useSession } from './support/page_session.mjs';

const Seed = 1;

// Each step: the on-screen key tapped and the script token a native run types for it. Looping
// effects (the text glow) have no key read of their own: `until` is a later tap that stops them.
const Tour = [
  { tap: 'KeyA', native: 'a' },          // The tiny intro, waiting at its end.
  { tap: 'Space', native: '<Space>' },   // Back to the main menu.
  { tap: 'KeyB', native: 'b' },          // The colour chart.
  { tap: 'Enter', native: '<Enter>' },
  { tap: 'KeyC', until: 'Escape' },      // The text glow, stopped by Esc; the main menu again.
  { tap: 'KeyD', native: 'd' },          // The fades menu.
  { tap: 'KeyC', native: 'c' },          // The wipe fade, which goes back by itself.
  { tap: 'KeyE', native: 'e' },          // The circle fade, waiting at its end.
  // A two-code key: the fade reads its 0, the fades menu its scan code 81, which is 'Q' to it:
  // back to the main menu.
  { tap: 'PageDown', native: '<PgDn>' },
  { tap: 'KeyE', native: 'e' },          // Sprite movement, which goes back by itself.
  { tap: 'KeyF', native: 'f' },          // Text movement, waiting at its end.
  { tap: 'Space', native: '<Space>' },
];

inEveryBrowser('the page on a phone', (browserName) => {
  const session = useSession(browserName, { touch: true });

  test('the on-screen keys take a visitor through the main menu and out', async () => {
    const nativeKeys = Tour.filter((step) => step.native).map((step) => step.native);
    const native = runHeadless(Seed, nativeKeys, 'q');
    assert.equal(native.code, 0, native.stderr);
    const mainMenu = native.shots[0];

    const { page, context, errors } = await session.open(`?seed=${Seed}&speed=max`, Phone);
    const tap = (key) => page.tap(`#touch-keys [data-key="${key}"]`);
    await keyRead(page);
    assert.equal(await shown(page, '#touch-keys'), true);
    assert.equal(await differenceFromSnapshot(page, mainMenu), null, 'at the start');

    let shot = 0;
    for (const step of Tour) {
      await tap(step.tap);
      let expected;
      if (step.until) {
        await page.waitForFunction(() => window.dromb.state === 'running');
        await delay(200);
        await tap(step.until);
        expected = mainMenu;
      } else {
        expected = native.shots[++shot];
      }
      await keyRead(page);
      const difference = await differenceFromSnapshot(page, expected);
      assert.equal(difference, null, `at the key read after the tap on ${step.tap}`);
    }
    await tap('KeyQ');
    assert.equal(await programEnd(page), 0);
    assert.equal(await text(page, '#ended-text'), 'The demo has ended.');

    // The on-screen Break is the break request, as the Break key is.
    await page.tap('#again');
    await keyRead(page);
    await tap('Break');
    assert.equal(await programEnd(page), 255);
    assert.equal(await text(page, '#ended-text'), 'Stopped with Break.');
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('at a phone\'s width the picture fills the width by the sharp rule, at the phone\'s own pixels', async () => {
    const { page, context } = await session.open(`?seed=${Seed}`, Phone);
    await keyRead(page);
    const layout = await page.evaluate(() => window.dromb.layout);
    const width = await page.evaluate(() => document.documentElement.clientWidth);
    // 390 CSS pixels are 1170 device pixels: blocks of two (1600 wide), then smoothly down.
    assert.equal(layout.width, width * Phone.deviceScaleFactor, 'the drawing buffer is as wide as the screen');
    assert.deepEqual([layout.upscale, layout.smooth], [2, true]);
    const menu = runHeadless(Seed, [], 'q').shots[0];
    assert.equal(await differenceFromSnapshot(page, menu), null, 'every stroke of the letters is in the canvas');
    // Upright, the page says how to see it larger; and Full is a key of its own.
    assert.equal(await shown(page, '#phone-hint'), true);
    assert.equal(await shown(page, '#touch-keys [data-key="Fullscreen"]'), true);
    // Every key a finger takes is 44 CSS pixels high or more.
    const heights = await page.$$eval('header button, #touch-keys button', (buttons) => buttons.map((b) => b.getBoundingClientRect().height));
    assert.ok(Math.min(...heights) >= 44, `buttons ${Math.min(...heights)} pixels high`);

    // The key help names the keys a finger has, not the ones only a keyboard has; a tap on a key
    // closes it, so that what the key does is seen.
    await page.tap('#keys');
    assert.equal(await shown(page, '#help'), true);
    assert.equal(await page.$$eval('#help .keyboard', (lines) => lines.some((line) => line.checkVisibility())), false);
    assert.equal(await page.$$eval('#help .touch', (lines) => lines.every((line) => line.checkVisibility())), true);
    await page.tap('#touch-keys [data-key="KeyB"]');
    assert.equal(await shown(page, '#help'), false);
    await keyRead(page);
    assert.equal(await differenceFromSnapshot(page, runHeadless(Seed, ['b'], 'q').shots[1]), null, 'the colour chart');
    await context.close();
  });

  test('a message of the program wraps at a phone\'s width', async () => {
    const { page, context } = await session.open('?speed=warp', Phone);
    assert.equal(await programEnd(page), 2);
    const fits = await page.$eval('#console', (console) => console.scrollWidth <= console.clientWidth &&
      console.getBoundingClientRect().right <= document.documentElement.clientWidth);
    assert.equal(fits, true, await text(page, '#console'));
    await context.close();
  });
});
