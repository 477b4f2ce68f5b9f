// The page for a visitor without a mouse: the picture has the keys from the start, Shift+Tab and
// Tab go through the controls, Enter and Space press them and the demo gets nothing meanwhile, Esc
// closes the key help and goes back to the picture; and text selected in the help is copied
// with Ctrl+C instead of breaking the demo.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { setTimeout as delay } from 'node:timers/promises';

import { differenceFromSnapshot, keyRead, programEnd, shown, text } from './support/demo_page.mjs';
import { press } from './support/keys.mjs';
import { runHeadless } from './support/native_demo.mjs';
import { inEveryBrowser, useSession } from './support/page_session.mjs';

const Seed = 1;
const focused = (page) => page.evaluate(() => document.activeElement?.id || document.activeElement?.tagName);

inEveryBrowser('the keyboard alone', (browserName) => {
  const session = useSession(browserName);

  test('goes through the controls and back to the picture, the demo getting only what the picture gets', async () => {
    const [menu, chart] = runHeadless(Seed, ['b'], 'q').shots;
    const { page, context, errors } = await session.open(`?seed=${Seed}`);
    await keyRead(page);
    assert.equal(await focused(page), 'screen', 'the picture has the keys from the start');

    for (const control of ['fullscreen', 'break', 'record', 'keys']) {
      await press(page, 'Shift+Tab');
      assert.equal(await focused(page), control);
    }
    await press(page, 'Enter');
    assert.equal(await shown(page, '#help'), true, 'Enter on Keys opens the help');
    assert.equal(await page.$eval('#keys', (b) => b.getAttribute('aria-expanded')), 'true');
    await press(page, ' ');
    assert.equal(await shown(page, '#help'), false, 'Space on Keys closes it');
    assert.equal(await focused(page), 'keys', 'a control pressed from the keyboard keeps the focus');
    await press(page, ' ');
    // Keys typed on a control stay with the page: B does not start the colour chart.
    await press(page, 'b');
    await delay(300);
    assert.equal(await page.evaluate(() => window.dromb.state), 'waiting for a key');
    assert.equal(await differenceFromSnapshot(page, menu), null, 'still the menu');
    await press(page, 'Tab');
    assert.equal(await focused(page), 'record');

    await press(page, 'Escape');
    assert.equal(await shown(page, '#help'), false, 'Esc closes the help');
    assert.equal(await focused(page), 'screen', 'and goes back to the picture');
    await press(page, 'b');
    await delay(100);
    await keyRead(page);
    assert.equal(await differenceFromSnapshot(page, chart), null, 'B on the picture starts the colour chart');

    // Break from the keyboard: Shift+Tab to it, Enter.
    for (let i = 0; i < 2; ++i) await press(page, 'Shift+Tab');
    assert.equal(await focused(page), 'break');
    await press(page, 'Enter');
    assert.equal(await programEnd(page), 255);
    assert.equal(await text(page, '#ended-text'), 'Stopped with Break.');
    assert.equal(await text(page, '#announce'), 'Stopped with Break. exit code 255', 'said to screen readers');
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('the end gives the focus to Start again, and Enter starts the demo again', async () => {
    const { page, context, errors } = await session.open(`?seed=${Seed}`);
    await keyRead(page);
    await press(page, 'q');
    assert.equal(await programEnd(page), 0);
    assert.equal(await focused(page), 'again');
    await press(page, 'Enter');
    await keyRead(page);
    assert.equal(await focused(page), 'screen');
    assert.equal(await shown(page, '#ended'), false);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('text selected in the key help is copied with Ctrl+C, and the demo goes on', async () => {
    const { page, context, errors } = await session.open(`?seed=${Seed}`);
    await keyRead(page);
    await page.click('#keys');
    // A visitor drags over a line of the help: the panel takes the focus, the line the selection.
    const line = await page.$('#help dd');
    const box = await line.boundingBox();
    await page.mouse.move(box.x + 2, box.y + box.height / 2);
    await page.mouse.down();
    await page.mouse.move(box.x + box.width - 2, box.y + box.height / 2, { steps: 5 });
    await page.mouse.up();
    assert.equal(await focused(page), 'help');
    const selected = await page.evaluate(() => String(window.getSelection()));
    assert.ok(selected.length > 5, `"${selected}" selected`);
    const copied = page.evaluate(() => new Promise((done) => {
      document.addEventListener('copy', () => done(String(window.getSelection())), { once: true });
      setTimeout(() => done(null), 3000);
    }));
    await press(page, 'Control+c');
    assert.equal(await copied, selected, 'the browser copies the selection');
    await delay(300);
    assert.equal(await page.evaluate(() => window.dromb.state), 'waiting for a key', 'no break reached the demo');
    assert.deepEqual(errors, []);
    await context.close();
  });
});
