// A download with real keys, in a browser's window on a private X display: Firefox's download list
// opens with the keyboard's focus, so the page says how to get it back, and after Esc the next key
// reaches the demo again; where the page keeps the focus (Chromium), the next key reaches it at once.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { setTimeout as delay } from 'node:timers/promises';

import { differenceFromSnapshot, keyRead, shown } from './support/demo_page.mjs';
import { launchBrowser } from './support/browser.mjs';
import { runHeadless, WebDist } from './support/native_demo.mjs';
import { servePage } from './support/page_server.mjs';
import { inEveryBrowser, openPage } from './support/page_session.mjs';
import { startXvfb } from './support/x_display.mjs';

const Seed = 1;

inEveryBrowser('a download typed on a real keyboard', (browserName) => {
  const session = {};
  before(async () => {
    session.x = await startXvfb(1280, 1024);
    session.server = await servePage(WebDist);
    session.browser = await launchBrowser(browserName, { display: session.x.display });
  });
  after(async () => {
    await session.browser?.close();
    await session.server?.close();
    await session.x?.close();
  });

  test('Ctrl+F5 saves the PNG, and the next key still reaches the demo', async () => {
    const [, chart] = runHeadless(Seed, ['b'], 'q').shots;
    const xdotool = (...args) => execFileSync('xdotool', args, { env: { ...process.env, DISPLAY: session.x.display }, encoding: 'utf8' });
    const { page, context, errors, downloads } = await openPage(session.browser, `${session.server.url}?seed=${Seed}`, null);
    await keyRead(page);
    // Found by the browser's process, not its title: without a UTF-8 locale Firefox's WM_NAME,
    // which xdotool matches, cannot hold the title's dash and keeps "Mozilla Firefox".
    const pid = String(session.browser.process().pid);
    const window = xdotool('search', '--sync', '--onlyvisible', '--pid', pid).trim().split('\n').pop();
    xdotool('windowactivate', '--sync', window);
    const box = await page.$eval('#screen', (canvas) => canvas.getBoundingClientRect().toJSON());
    xdotool('mousemove', '--window', window, String(Math.round(box.x + box.width / 2)), String(Math.round(box.y + 200)), 'click', '1');
    await page.waitForFunction(() => document.hasFocus() && document.activeElement?.id === 'screen');

    const saved = downloads.next();
    xdotool('key', 'ctrl+F5');
    assert.equal((await saved).name, 'dromb-0001.png');
    await delay(1000);
    if (!(await page.evaluate(() => document.hasFocus()))) {
      // The download list has the keyboard: the page says so, and Esc gives it back.
      assert.equal(await shown(page, '#keyboard-lost'), true, 'the page says where the keyboard went');
      xdotool('key', 'Escape');
      await page.waitForFunction(() => document.hasFocus(), { timeout: 5000 });
      assert.equal(await shown(page, '#keyboard-lost'), false);
    }
    xdotool('key', 'b');
    await page.waitForFunction(() => window.dromb.framesPainted > 0 && window.dromb.state === 'waiting for a key');
    await delay(300);
    await keyRead(page);
    assert.equal(await differenceFromSnapshot(page, chart), null, 'B started the colour chart');
    assert.deepEqual(errors, []);
    await context.close();
  });
});
