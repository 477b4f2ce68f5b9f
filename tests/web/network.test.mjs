// The page over the network as a visitor's browser meets it: compressed answers that the
// browser decodes; a module slow to come, with the picture saying so and keys kept; and a network
// that has stalled, which the kept copy outruns.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { differenceFromSnapshot, keyRead, shown, text } from './support/demo_page.mjs';
import { press } from './support/keys.mjs';
import { runHeadless } from './support/native_demo.mjs';
import { startProxy } from './support/network_proxy.mjs';
import { inEveryBrowser, openPage, useSession } from './support/page_session.mjs';

const Seed = 1;

inEveryBrowser('the network', (browserName) => {
  const session = useSession(browserName);

  test('the page and the module arrive compressed, and the browser decodes them', async () => {
    const { page, context, errors } = await session.open(null);
    const answers = new Map();
    page.on('response', (response) => {
      answers.set(new URL(response.url()).pathname.replace(/^\/[0-9a-f]{16}\//, '/BUILD/'), response.headers());
    });
    await page.goto(`${session.server.url}?seed=${Seed}`);
    await keyRead(page);
    for (const path of ['/', '/BUILD/dromb-demo.wasm', '/BUILD/dromb-demo.js', '/BUILD/page.js', '/BUILD/page.css']) {
      const headers = answers.get(path);
      assert.ok(headers, `${path} was asked for`);
      // Browsers ask for Brotli over HTTPS only, or over plain HTTP too: either is a compressed answer.
      assert.match(headers['content-encoding'] ?? 'none', /^(br|gzip)$/, `${path}'s Content-Encoding`);
      assert.equal(headers.vary, 'Accept-Encoding', path);
    }
    assert.equal(answers.get('/BUILD/dromb-demo.wasm')['content-type'], 'application/wasm');
    assert.match(answers.get('/BUILD/dromb-demo.wasm')['cache-control'], /immutable/);
    assert.equal(answers.get('/')['cache-control'], 'no-cache');
    // What crossed the wire is the compressed size; the module the browser compiled is the whole.
    const module = await page.evaluate(() => {
      const entry = performance.getEntriesByType('resource').find((e) => e.name.endsWith('/dromb-demo.wasm'));
      return { encoded: entry.encodedBodySize, decoded: entry.decodedBodySize };
    });
    assert.ok(module.encoded > 0 && module.encoded < module.decoded / 3, `${module.encoded} bytes for ${module.decoded}`);
    assert.deepEqual(errors, []);
    await context.close();
  });
});

inEveryBrowser('a slow or stalled network', (browserName) => {
  const session = useSession(browserName);

  test('while the module loads the picture says so, and keys typed meanwhile reach the program in order', async () => {
    const proxy = await startProxy(session.server.url);
    const module = proxy.hold(/dromb-demo\.wasm$/);
    const { page, context, errors } = await session.open(null);
    const loaded = page.goto(`${proxy.url}?seed=${Seed}`);
    await module.arrived;
    await loaded;
    assert.equal(await shown(page, '#loading'), true);
    assert.equal(await text(page, '#loading-text'), 'Loading…');
    assert.equal(await page.evaluate(() => window.dromb.state), 'loading');
    // D opens the fades menu, C there the wipe fade, which goes back by itself: typed in order.
    await press(page, 'd');
    await press(page, 'c');
    module.release();
    await page.waitForFunction(() => window.dromb.framesPainted > 0);
    assert.equal(await shown(page, '#loading'), false, 'the note goes when the program starts');
    await keyRead(page);
    const [, , afterWipe] = runHeadless(Seed, ['d', 'c'], 'q').shots;
    assert.equal(await differenceFromSnapshot(page, afterWipe), null, 'both keys reached the program');
    assert.deepEqual(errors, []);
    await context.close();
    await proxy.close();
  });

  test('the screen\'s box is laid out before any script has come, and the script does not move it', async () => {
    const proxy = await startProxy(session.server.url);
    const script = proxy.hold(/page\.js$/);
    const { page, context, errors } = await session.open(null);
    const loaded = page.goto(`${proxy.url}?seed=${Seed}`, { waitUntil: 'domcontentloaded' });
    await script.arrived;
    await page.waitForFunction(() => document.readyState !== 'loading' && document.styleSheets.length > 0);
    const box = () => page.$eval('#screen', (canvas) => JSON.stringify(canvas.getBoundingClientRect()));
    const before = await box();
    assert.equal(await page.evaluate(() => window.dromb), undefined, 'no script of the page has run');
    assert.equal(await shown(page, '#loading'), true, 'the loading note is there from the first paint');
    script.release();
    await loaded;
    await keyRead(page);
    assert.equal(await box(), before);
    assert.deepEqual(errors, []);
    await context.close();
    await proxy.close();
  });

  test('a network that takes the connection and never answers loses to the kept copy within seconds', async () => {
    const proxy = await startProxy(session.server.url);
    const { page, context, errors } = await openPage(session.browser, `${proxy.url}?seed=${Seed}`);
    await keyRead(page);
    await page.waitForFunction(() => window.dromb.offline === true);
    proxy.stall();
    const start = Date.now();
    await page.reload({ waitUntil: 'domcontentloaded', timeout: 20_000 });
    await keyRead(page);
    const seconds = (Date.now() - start) / 1000;
    // The service worker waits 3 s for the network; past 10 s it did not give up on it.
    assert.ok(seconds < 10, `the kept page took ${seconds} s`);
    const menu = runHeadless(Seed, [], 'q').shots[0];
    assert.equal(await differenceFromSnapshot(page, menu), null);
    assert.deepEqual(errors, []);
    await context.close();
    await proxy.close();
  });
});
