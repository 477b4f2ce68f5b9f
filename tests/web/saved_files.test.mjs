// What the page saves for a visitor: Ctrl+F5 and a script's shot: download indexed PNGs with the
// native snapshot's pixels and palette, and Record downloads a WebM video of the screen that
// the browser can play.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { setTimeout as delay } from 'node:timers/promises';
import { readFile } from 'node:fs/promises';
import { spawnSync } from 'node:child_process';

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

function run(command, args) {
  const done = spawnSync(command, args, { maxBuffer: 1 << 26 });
  if (done.error) throw new Error(`${command}: ${done.error.message} (Debian's ffmpeg package has it)`);
  if (done.status !== 0) throw new Error(`${command} ${args.join(' ')}: ${String(done.stderr).trim()}`);
  return done.stdout;
}

// ffprobe's reading of a video: { codec, width, height, duration } (NaN where it says N/A).
function probeVideo(path) {
  const entries = JSON.parse(String(run('ffprobe', ['-v', 'error', '-of', 'json', '-show_entries',
    'format=duration:stream=codec_name,width,height', path])));
  const [stream] = entries.streams;
  return { codec: stream.codec_name, width: stream.width, height: stream.height, duration: Number(entries.format.duration) };
}

// The bright pixels of the frame that ffmpeg finds by seeking to `seconds`.
function litPixelsAt(path, seconds) {
  const rgb = run('ffmpeg', ['-v', 'error', '-ss', seconds.toFixed(3), '-i', path, '-frames:v', '1', '-f', 'rawvideo', '-pix_fmt', 'rgb24', '-']);
  let lit = 0;
  for (let i = 0; i < rgb.length; i += 3) if (rgb[i] + rgb[i + 1] + rgb[i + 2] > 96) ++lit;
  return lit;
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
    test(`Record saves a WebM video of the ${renderer} canvas with its length, that players seek in`, async () => {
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

      // The file says how long it is and where its key frames are: ffprobe reads a duration, and
      // ffmpeg seeks into it and decodes frames there, the glowing text lit in some of them.
      const probed = probeVideo(download.path);
      assert.match(probed.codec, /^vp[89]$/);
      assert.deepEqual([probed.width, probed.height], [800, 600]);
      // Never more time than recorded, and most of it. (Its last stretch may be short of the
      // recording: a machine too busy to encode every frame as it comes drops the queue's tail
      // when the recording stops; at rest the video lasts the 3 s.)
      assert.ok(probed.duration >= 0.5 && probed.duration <= recordedFor / 1000 + 1,
        `a ${probed.duration} s video for ${recordedFor / 1000} s of recording`);
      const lit = [0.25, 0.5, 0.75].map((share) => litPixelsAt(download.path, probed.duration * share));
      assert.ok(Math.max(...lit) > 200, `lit pixels in frames a quarter, half and three quarters in: ${lit.join(', ')}`);

      // The browser's own player knows its length from the start and seeks in it.
      const played = await page.evaluate(async (base64) => {
        const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        const element = document.createElement('video');
        element.muted = true;
        element.src = URL.createObjectURL(new Blob([bytes], { type: 'video/webm' }));
        await new Promise((done, fail) => {
          element.onloadedmetadata = done;
          element.onerror = () => fail(new Error(`the video does not load: ${element.error?.message}`));
        });
        const duration = element.duration;
        const target = duration * 2 / 3;
        await new Promise((done) => {
          element.onseeked = done;
          element.currentTime = target;
        });
        return { duration, target, at: element.currentTime, width: element.videoWidth, height: element.videoHeight };
      }, video.toString('base64'));
      assert.ok(Math.abs(played.duration - probed.duration) < 0.1, `the player's ${played.duration} s, ffprobe's ${probed.duration} s`);
      assert.ok(Math.abs(played.at - played.target) < 0.2, `sought ${played.target} s, at ${played.at} s`);
      assert.deepEqual([played.width, played.height], [800, 600]);
      assert.deepEqual(errors, []);
      await context.close();
    });
  }
});
