// The page over the network as a visitor's browser meets it: compressed answers that the
// browser decodes.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { keyRead } from './support/demo_page.mjs';
import { inEveryBrowser, useSession } from './support/page_session.mjs';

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
