// What the page saves for a visitor: Ctrl+F5 and a script's shot: download indexed PNGs with the
// native snapshot's pixels and palette, and Record downloads a WebM video of the screen that
// the browser can play.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { setTimeout as delay } from 'node:timers/promises';
import { readFile } from 'node:fs/promises';

import { keyRead, text } from './support/demo_page.mjs';
import { press } from './support/keys.mjs';
import { readIndexedPng } from './support/indexed_png.mjs';
import { runHeadless } from './support/native_demo.mjs';
import { inEveryBrowser, useSession } from './support/page_session.mjs';

const Seed = 1;

// The downloaded file's name and its contents as a PNG of palette indices.
async function downloadedPng(download) {
  return { name: download.name, png: readIndexedPng(await readFile(download.path)) };
}

function assertSamePicture(actual, expected, what) {
  assert.equal(actual.width, expected.width, what);
  assert.equal(actual.height, expected.height, what);
  assert.deepEqual(actual.palette, expected.palette, `${what}: the palette`);
  const differing = actual.indices.findIndex((index, i) => index !== expected.indices[i]);
  assert.equal(differing, -1, `${what}: the first differing pixel at (${differing % 800}, ${Math.floor(differing / 800)})`);
}

inEveryBrowser('files the page saves', (browserName) => {
  const session = useSession(browserName);

  test('Ctrl+F5 downloads numbered PNGs equal to the native snapshots, and the demo goes on', async () => {
    const native = runHeadless(Seed, ['b'], 'q');
    const [menu, chart] = native.shots.map((path) => readIndexedPng(path));
    const { page, context, errors, downloads } = await session.open(`?seed=${Seed}`);
    await keyRead(page);
    const [first] = await Promise.all([downloads.next(), press(page, 'Control+F5')]);
    const saved = await downloadedPng(first);
    assert.equal(saved.name, 'dromb-0001.png');
    assertSamePicture(saved.png, menu, 'the menu');
    await page.waitForFunction(() => /saved dromb-0001\.png/.test(document.getElementById('status').textContent));

    await press(page, 'b');
    await keyRead(page);
    const [second] = await Promise.all([downloads.next(), press(page, 'Control+F5')]);
    const next = await downloadedPng(second);
    assert.equal(next.name, 'dromb-0002.png');
    assertSamePicture(next.png, chart, 'the colour chart');
    assert.equal(await page.evaluate(() => window.dromb.state), 'waiting for a key');
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('a script\'s shot: downloads the file it names', async () => {
    const menu = readIndexedPng(runHeadless(Seed, [], 'q').shots[0]);
    const script = encodeURIComponent('wait shot:shots/menu.png');
    const { page, context, downloads } = await session.open(null);
    const downloaded = downloads.next();
    await page.goto(`${session.server.url}?seed=${Seed}&script=${script}`);
    const saved = await downloadedPng(await downloaded);
    assert.equal(saved.name, 'menu.png');
    assertSamePicture(saved.png, menu, 'the menu');
    await context.close();
  });

  for (const renderer of ['2d', 'webgl']) {
    test(`Record saves a WebM video of the ${renderer} canvas that the browser plays`, async () => {
      const { page, context, errors, downloads } = await session.open(`?seed=${Seed}&renderer=${renderer}`);
      await keyRead(page);
      await page.click('#record');
      assert.equal(await text(page, '#record'), 'Stop recording');
      await press(page, 'c');  // The text glow: a picture that changes all the time.
      const recordedFor = 3000;
      await delay(recordedFor);
      const [download] = await Promise.all([downloads.next(), page.click('#record')]);
      assert.equal(await text(page, '#record'), 'Record');
      assert.equal(download.name, 'dromb-0001.webm');
      const video = await readFile(download.path);
      assert.deepEqual([...video.subarray(0, 4)], [0x1a, 0x45, 0xdf, 0xa3], 'an EBML (WebM) header');

      // The browser's own video element decodes it. A recorded WebM gives its length only once
      // the player has looked for its end.
      const played = await page.evaluate(async (base64) => {
        const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        const element = document.createElement('video');
        element.muted = true;
        element.src = URL.createObjectURL(new Blob([bytes], { type: 'video/webm' }));
        await new Promise((done, fail) => {
          element.onloadedmetadata = done;
          element.onerror = () => fail(new Error(`the video does not load: ${element.error?.message}`));
        });
        if (!Number.isFinite(element.duration)) {
          await new Promise((done) => {
            element.ondurationchange = () => Number.isFinite(element.duration) && done();
            element.currentTime = 1e9;
          });
        }
        // A frame from its middle shows the glowing text (some 450 bright pixels), not an empty canvas.
        await new Promise((done) => {
          element.onseeked = done;
          element.currentTime = element.duration / 2;
        });
        const canvas = document.createElement('canvas');
        canvas.width = element.videoWidth;
        canvas.height = element.videoHeight;
        const context = canvas.getContext('2d');
        context.drawImage(element, 0, 0);
        const pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;
        let lit = 0;
        for (let i = 0; i < pixels.length; i += 4) if (pixels[i] + pixels[i + 1] + pixels[i + 2] > 96) ++lit;
        return { seconds: element.duration, width: element.videoWidth, height: element.videoHeight, lit };
      }, video.toString('base64'));
      // Many frames, never more time than recorded. (Its last stretch may be short of the
      // recording: a machine too busy to encode every frame as it comes drops the queue's tail
      // when the recording stops; at rest the video lasts the 3 s.)
      assert.ok(played.seconds >= 0.5 && played.seconds <= recordedFor / 1000 + 1,
        `a ${played.seconds} s video for ${recordedFor / 1000} s of recording`);
      assert.deepEqual([played.width, played.height], [800, 600]);
      assert.ok(played.lit > 200, `${played.lit} lit pixels in the middle frame`);
      assert.deepEqual(errors, []);
      await context.close();
    });
  }
});
