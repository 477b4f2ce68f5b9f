// A second visit without a network: the service worker has kept the page and the module, the page
// says that it works offline, and the demo runs from the kept copy.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';

import { canvasRgba, firstDifference, keyRead } from './support/demo_page.mjs';
import { readIndexedPng } from './support/indexed_png.mjs';
import { runHeadless, WebDist } from './support/native_demo.mjs';
import { useSession } from './support/page_session.mjs';
import { serveFolder } from './support/static_server.mjs';

const Seed = 1;

describe('offline', () => {
  const session = useSession();

  test('the page reloads and plays with its server gone', async () => {
    // A server of this test's own, so that stopping it takes the network from this page only.
    const server = await serveFolder(WebDist);
    const context = await session.browser.newContext();
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(`${server.url}?seed=${Seed}`);
    await keyRead(page);
    await page.waitForFunction(() => window.dromb.offline === true);
    assert.equal(await page.textContent('#offline'), 'works offline');
    // The manifest the page links names an icon that the server has.
    const manifestUrl = await page.evaluate(() => document.querySelector('link[rel=manifest]').href);
    const manifest = await (await fetch(manifestUrl)).json();
    assert.equal(manifest.start_url, './');
    assert.ok(manifest.icons.length > 0);
    for (const icon of manifest.icons) {
      const answer = await fetch(new URL(icon.src, manifestUrl));
      assert.equal(answer.status, 200, icon.src);
      assert.equal(answer.headers.get('content-type'), icon.type);
    }
    await server.close();

    await assert.rejects(fetch(server.url), 'the server is gone');
    await page.reload();
    await keyRead(page);
    const menu = readIndexedPng(runHeadless(Seed, [], 'q').shots[0]).rgba;
    assert.equal(firstDifference(await canvasRgba(page), menu), null);
    await page.waitForFunction(() => window.dromb.offline === true);
    assert.equal(await page.textContent('#offline'), 'works offline');
    // The query string still gives the settings: the kept page is one file for every query.
    await page.goto(`${server.url}?seed=${Seed}&script=b`);
    await keyRead(page);
    const chart = readIndexedPng(runHeadless(Seed, ['b'], 'q').shots[1]).rgba;
    assert.equal(firstDifference(await canvasRgba(page), chart), null);
    assert.deepEqual(errors, []);
    await context.close();
  });
});
