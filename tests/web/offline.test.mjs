// A second visit without a network: the service worker has kept the page and the module, the page
// says that it works offline, and the demo runs from the kept copy; and a build kept while the
// page is open is announced.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { differenceFromSnapshot, keyRead, shown, text } from './support/demo_page.mjs';
import { runHeadless, WebDist } from './support/native_demo.mjs';
import { inEveryBrowser, openPage, useSession } from './support/page_session.mjs';
import { servePage } from './support/page_server.mjs';

const Seed = 1;

inEveryBrowser('offline', (browserName) => {
  const session = useSession(browserName);

  test('the page reloads and plays with its server gone', async () => {
    // A server of this test's own, so that stopping it takes the network from this page only.
    const server = await servePage(WebDist);
    const { page, context, errors } = await openPage(session.browser, `${server.url}?seed=${Seed}`);
    await keyRead(page);
    await page.waitForFunction(() => window.dromb.offline === true);
    assert.equal(await text(page, '#offline'), 'works offline');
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
    const menu = runHeadless(Seed, [], 'q').shots[0];
    assert.equal(await differenceFromSnapshot(page, menu), null);
    await page.waitForFunction(() => window.dromb.offline === true);
    assert.equal(await text(page, '#offline'), 'works offline');
    // The query string still gives the settings: the kept page is one file for every query.
    await page.goto(`${server.url}?seed=${Seed}&script=b`);
    await keyRead(page);
    const chart = runHeadless(Seed, ['b'], 'q').shots[1];
    assert.equal(await differenceFromSnapshot(page, chart), null);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('a newer build kept while the page is open is announced', async () => {
    // A copy of the build whose service worker the test can change, as a new build would.
    const folder = mkdtempSync(join(tmpdir(), 'dromb-build-'));
    cpSync(WebDist, folder, { recursive: true });
    for (const copy of ['service_worker.js.br', 'service_worker.js.gz']) rmSync(join(folder, copy), { force: true });
    const server = await servePage(folder);
    const { page, context, errors } = await openPage(session.browser, `${server.url}?seed=${Seed}`);
    await keyRead(page);
    await page.waitForFunction(() => window.dromb.offline === true);
    // A second visit: the page now opens under the worker it kept.
    await page.reload();
    await keyRead(page);
    await page.waitForFunction(() => window.dromb.offline === true && navigator.serviceWorker.controller !== null);
    assert.equal(await shown(page, '#update'), false);

    const worker = join(folder, 'service_worker.js');
    writeFileSync(worker, readFileSync(worker, 'utf8').replace(/const Build = '[0-9a-f]{16}'/, "const Build = 'ffffffffffffffff'"));
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((registration) => registration.update()));
    await page.waitForFunction(() => !document.getElementById('update').hidden, { timeout: 15_000 });
    assert.equal(await text(page, '#update'), 'A new version is ready: reload');
    assert.deepEqual(errors, []);
    await context.close();
    await server.close();
    rmSync(folder, { recursive: true, force: true });
  });
});
