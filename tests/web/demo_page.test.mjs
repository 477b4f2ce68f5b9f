// The web build in a real browser: a user's keys on the page give, at every key read, the same
// picture pixel for pixel as the native build's headless run with the same seed and keys, by
// WebGL and by the 2D canvas; the page says in plain words how the program ended, and its
// layout does not move while it runs.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';

import { differenceFromSnapshot, keyRead, programEnd, shown, text } from './support/demo_page.mjs';
import { press } from './support/keys.mjs';
import { runHeadless } from './support/native_demo.mjs';
import { inEveryBrowser, useSession } from './support/page_session.mjs';

const Seed = 1;
// The version the build gives the program, as CMake's project() states it.
const ProjectVersion = readFileSync(new URL('../../CMakeLists.txt', import.meta.url), 'utf8')
  .match(/project\(dromb-demo VERSION ([0-9.]+)/)[1];
// The menus, the tiny intro, the colour chart and the wipe fade, back out, and Q to quit.
const Keys = ['a', 'x', 'b', 'x', 'd', 'c', 'q'];
const Quit = 'q';

inEveryBrowser('the demo page', (browserName) => {
  const session = useSession(browserName);

  // Both ways of drawing: the page takes WebGL on a graphics processor and the 2D canvas where
  // WebGL is missing or drawn in software; the query string chooses either.
  for (const [query, renderer] of [['&renderer=webgl', 'webgl'], ['&renderer=2d', '2d']]) {
    test(`shows the native frames at every key read drawn by ${renderer}, and ends with code 0 on Q`, async () => {
      const native = runHeadless(Seed, Keys, Quit);
      assert.equal(native.code, 0, native.stderr);

      const { page, context, errors } = await session.open(`?seed=${Seed}${query}`);
      assert.equal(await page.evaluate(() => window.dromb.renderer), renderer);
      for (const [step, key] of [null, ...Keys].entries()) {
        if (key !== null) await press(page, key);
        await keyRead(page);
        const expected = native.shots[step];
        const difference = await differenceFromSnapshot(page, expected);
        assert.equal(difference, null, `at the key read after ${key ?? 'the start'} (step ${step})`);
      }
      await press(page, Quit);
      assert.equal(await programEnd(page), 0);
      assert.equal(await text(page, '#ended-text'), 'The demo has ended.');
      assert.equal(await text(page, '#ended-code'), 'exit code 0');
      assert.deepEqual(errors, []);
      await context.close();
    });
  }

  test('a lost WebGL context comes back with the same picture', async () => {
    const menu = runHeadless(Seed, [], Quit).shots[0];
    const { page, context, errors } = await session.open(`?seed=${Seed}&renderer=webgl`);
    await keyRead(page);
    await page.evaluate(async () => {
      const canvas = document.getElementById('screen');
      const loser = canvas.getContext('webgl').getExtension('WEBGL_lose_context');
      const event = (name) => new Promise((done) => canvas.addEventListener(name, done, { once: true }));
      const lost = event('webglcontextlost');
      loser.loseContext();
      await lost;
      // Only once the loss has been handed out in full may the context come back: a later task.
      await new Promise((done) => setTimeout(done, 100));
      const restored = event('webglcontextrestored');
      loser.restoreContext();
      await restored;
    });
    assert.equal(await differenceFromSnapshot(page, menu), null);
    // And it goes on drawing: the colour chart.
    await press(page, 'b');
    await keyRead(page);
    const chart = runHeadless(Seed, ['b'], Quit).shots[1];
    assert.equal(await differenceFromSnapshot(page, chart), null);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('the Break control ends with code 255 in plain words, and the page starts it again', async () => {
    const { page, context, errors } = await session.open(`?seed=${Seed}`);
    await keyRead(page);
    // Headless browsers draw WebGL in software: the page chooses the 2D canvas by itself.
    assert.equal(await page.evaluate(() => window.dromb.renderer), '2d');
    // The platform's own keys reach the platform, not the program: Ctrl+F12 speeds it up.
    assert.equal(await text(page, '#status'), 'speed normal');
    await press(page, 'Control+F12');
    await page.waitForFunction(() => document.getElementById('status').textContent !== 'speed normal');
    assert.match(await text(page, '#status'), /^speed /);
    await keyRead(page);
    await page.click('#break');
    assert.equal(await programEnd(page), 255);
    assert.equal(await text(page, '#ended-text'), 'Stopped with Break.');
    assert.equal(await text(page, '#ended-code'), 'exit code 255');
    assert.match(await text(page, '#console'), /\^C/);

    await page.click('#again');
    await keyRead(page);
    assert.equal(!(await shown(page, '#ended')), true);
    const menu = runHeadless(Seed, [], Quit).shots[0];
    assert.equal(await differenceFromSnapshot(page, menu), null, 'the menu of the new run');
    await press(page, Quit);
    assert.equal(await programEnd(page), 0);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('the query string gives the program its settings; a bad one is a start that failed', async () => {
    // A script from the query string plays its key; no user touches the page.
    const { page, context } = await session.open(`?seed=${Seed}&script=b`);
    await keyRead(page);
    const chart = runHeadless(Seed, ['b'], Quit).shots[1];
    assert.equal(await differenceFromSnapshot(page, chart), null);
    await context.close();

    const bad = await session.open(`?speed=warp&seed=${Seed}&renderer=2d`);
    assert.equal(await programEnd(bad.page), 2);
    assert.match(await text(bad.page, '#ended-text'), /^The demo could not start: DROMB_SPEED: expected .*, got 'warp'\.?$/);
    assert.equal(await text(bad.page, '#ended-code'), 'exit code 2');
    assert.match(await text(bad.page, '#console'), /DROMB_SPEED: expected .*, got 'warp'/);
    // Starting again with the same setting would fail the same way: the page offers the usual ones,
    // and the address loses the program's settings (the page's own, the renderer, stays).
    assert.equal(await text(bad.page, '#again'), 'Start with the usual settings');
    await bad.page.click('#again');
    await keyRead(bad.page);
    assert.equal(await bad.page.evaluate(() => location.search), '?renderer=2d');
    assert.equal(await text(bad.page, '#status'), 'speed normal');
    await press(bad.page, 'q');
    assert.equal(await programEnd(bad.page), 0);
    assert.equal(await text(bad.page, '#again'), 'Start again');
    await bad.context.close();
  });

  test('the screen stays in place while text, status, the key help and the end panel come and go', async () => {
    const { page, context, errors } = await session.open(`?seed=${Seed}`);
    await keyRead(page);
    const place = () => page.evaluate(() => JSON.stringify(document.getElementById('screen').getBoundingClientRect()));
    const start = await place();

    await page.click('#keys');
    assert.equal(await shown(page, '#help'), true);
    assert.match(await text(page, '#help'), /Ctrl\+F5.*PNG/s);
    assert.equal(await text(page, '#help-version'), `dromb-demo ${ProjectVersion}`);
    assert.equal(await place(), start, 'with the key help open');
    // The panel takes no keys: C starts the text glow while it is open.
    await press(page, 'c');
    await page.waitForFunction(() => window.dromb.state === 'running');
    await press(page, 'Control+F11');
    await page.waitForFunction(() => /^speed /.test(document.getElementById('status').textContent) &&
      document.getElementById('status').textContent !== 'speed normal');
    assert.equal(await place(), start, 'with a new status');
    await page.click('#help-close');
    assert.equal(!(await shown(page, '#help')), true);

    await page.click('#break');  // Read by the menu after the glow: the break comes with a key.
    await press(page, 'x');
    assert.equal(await programEnd(page), 255);
    assert.notEqual(await text(page, '#console'), '');
    assert.equal(await place(), start, 'with the console text and the end panel shown');
    assert.deepEqual(errors, []);
    await context.close();
  });
});
