// The web build in a real browser: a user's keys on the page give, at every key read, the same
// picture pixel for pixel as the native build's headless run with the same seed and keys, and
// the page reports how the program ended.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';

import { launchBrowser } from './support/browser.mjs';
import { canvasRgba, firstDifference, keyRead, programEnd } from './support/demo_page.mjs';
import { readIndexedPng } from './support/indexed_png.mjs';
import { runHeadless, WebDist } from './support/native_demo.mjs';
import { serveFolder } from './support/static_server.mjs';

const Seed = 1;
// The menus, the tiny intro, the colour chart and the wipe fade, back out, and Q to quit.
const Keys = ['a', 'x', 'b', 'x', 'd', 'c', 'q'];
const Quit = 'q';

describe('the demo page', () => {
  let server, browser;
  before(async () => {
    server = await serveFolder(WebDist);
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  async function openPage(query) {
    const page = await browser.newPage({ viewport: { width: 1024, height: 768 } });
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(server.url + query);
    return { page, errors };
  }

  test('shows the native frames at every key read and ends with code 0 on Q', async () => {
    const native = runHeadless(Seed, Keys, Quit);
    assert.equal(native.code, 0, native.stderr);

    const { page, errors } = await openPage(`?seed=${Seed}`);
    for (const [step, key] of [null, ...Keys].entries()) {
      if (key !== null) await page.keyboard.press(key);
      await keyRead(page);
      const expected = readIndexedPng(native.shots[step]).rgba;
      const difference = firstDifference(await canvasRgba(page), expected);
      assert.equal(difference, null, `at the key read after ${key ?? 'the start'} (step ${step})`);
    }
    await page.keyboard.press(Quit);
    assert.equal(await programEnd(page), 0);
    assert.match(await page.textContent('#ended-text'), /exit code 0/);
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('the Break control ends the program with code 255, and the page starts it again', async () => {
    const { page, errors } = await openPage(`?seed=${Seed}`);
    await keyRead(page);
    // The platform's own keys reach the platform, not the program: Ctrl+F12 speeds it up.
    assert.equal(await page.textContent('#status'), 'speed normal');
    await page.keyboard.press('Control+F12');
    await page.waitForFunction(() => document.getElementById('status').textContent !== 'speed normal');
    assert.match(await page.textContent('#status'), /^speed /);
    await keyRead(page);
    await page.click('#break');
    assert.equal(await programEnd(page), 255);
    assert.match(await page.textContent('#console'), /\^C/);

    await page.click('#again');
    await keyRead(page);
    const menu = readIndexedPng(runHeadless(Seed, [], Quit).shots[0]).rgba;
    assert.equal(firstDifference(await canvasRgba(page), menu), null, 'the menu of the new run');
    await page.keyboard.press(Quit);
    assert.equal(await programEnd(page), 0);
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('the query string gives the program its settings', async () => {
    // A script from the query string plays its key; no user touches the page.
    const { page } = await openPage(`?seed=${Seed}&script=b`);
    await keyRead(page);
    const chart = readIndexedPng(runHeadless(Seed, ['b'], Quit).shots[1]).rgba;
    assert.equal(firstDifference(await canvasRgba(page), chart), null);
    await page.close();

    const bad = await openPage('?speed=warp');
    assert.equal(await programEnd(bad.page), 2);
    assert.match(await bad.page.textContent('#console'), /BGI_SPEED: expected .*, got 'warp'/);
    await bad.page.close();
  });

  test('a script\'s snapshot says that the web build has none', async () => {
    const { page } = await openPage(`?seed=${Seed}&script=${encodeURIComponent('wait shot:menu.png')}`);
    assert.equal(await programEnd(page), 2);
    assert.match(await page.textContent('#console'), /snapshots are not available in the web build/);
    await page.close();
  });
});
