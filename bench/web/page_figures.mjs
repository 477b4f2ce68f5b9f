// Figures of the web build in Debian's headless Chromium: the module's size, the time from
// loading the page to the first menu, the tab's CPU while the menu waits, and the wall time of
// an effect at the normal and the fastest speed beside the native pace. Run by scripts/web-bench.sh.
import { statSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import { launchBrowser } from '../../tests/web/support/browser.mjs';
import { keyRead } from '../../tests/web/support/demo_page.mjs';
import { WebDist } from '../../tests/web/support/native_demo.mjs';
import { serveFolder } from '../../tests/web/support/static_server.mjs';

const Loads = 5;
const IdleSeconds = 10;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kib = (bytes) => `${(bytes / 1024).toFixed(0)} KiB`;

const server = await serveFolder(WebDist);
let browser = await launchBrowser();

async function openMenu(query) {
  const page = await browser.newPage({ viewport: { width: 1024, height: 768 } });
  await page.goto(server.url + query);
  await keyRead(page);
  return page;
}

// CPU seconds of all renderer processes, and the page's main-thread task and script seconds,
// over a stretch of idle wall time.
async function idleCost(page) {
  const system = await browser.newBrowserCDPSession();
  const tab = await page.context().newCDPSession(page);
  await tab.send('Performance.enable');
  const renderers = async () => (await system.send('SystemInfo.getProcessInfo')).processInfo
    .filter((p) => p.type === 'renderer').reduce((sum, p) => sum + p.cpuTime, 0);
  const metrics = async () => Object.fromEntries((await tab.send('Performance.getMetrics')).metrics
    .map((m) => [m.name, m.value]));
  const [cpu0, m0] = [await renderers(), await metrics()];
  await new Promise((done) => setTimeout(done, IdleSeconds * 1000));
  const [cpu1, m1] = [await renderers(), await metrics()];
  return { renderer: cpu1 - cpu0, tasks: m1.TaskDuration - m0.TaskDuration, script: m1.ScriptDuration - m0.ScriptDuration };
}

const percent = (seconds) => `${(seconds / IdleSeconds * 100).toFixed(2)}%`;

// Wall seconds from a key to the program's next key read, and the frames painted meanwhile.
async function timeEffect(page, key) {
  const framesBefore = await page.evaluate(() => window.dromb.framesPainted);
  const start = Date.now();
  await page.keyboard.press(key);
  await keyRead(page);
  const seconds = (Date.now() - start) / 1000;
  const frames = (await page.evaluate(() => window.dromb.framesPainted)) - framesBefore;
  return { seconds, frames };
}

try {
  const wasm = readFileSync(join(WebDist, 'dromb-demo.wasm'));
  const script = statSync(join(WebDist, 'dromb-demo.js')).size;
  console.log(`module: dromb-demo.wasm ${kib(wasm.length)} (${kib(gzipSync(wasm, { level: 9 }).length)} gzipped), ` +
    `dromb-demo.js ${kib(script)}`);

  const loads = [];
  for (let i = 0; i < Loads; ++i) {
    const page = await openMenu('?seed=1');
    loads.push(await page.evaluate(() => window.dromb.firstKeyWaitAt));
    await page.close();
  }
  console.log(`load to first menu: median ${median(loads).toFixed(0)} ms of ${Loads} loads ` +
    `(${loads.map((t) => t.toFixed(0)).join(', ')} ms)`);

  // Each in a browser of its own, so that no other tab's renderer is counted.
  await browser.close();
  browser = await launchBrowser();
  const blank = await browser.newPage();
  await blank.goto(server.url + 'page.css');
  const baseline = await idleCost(blank);
  await browser.close();
  browser = await launchBrowser();
  const page = await openMenu('?seed=1');
  const framesBefore = await page.evaluate(() => window.dromb.framesPainted);
  const idle = await idleCost(page);
  const idleFrames = (await page.evaluate(() => window.dromb.framesPainted)) - framesBefore;
  console.log(`menu waiting ${IdleSeconds} s: main-thread tasks ${percent(idle.tasks)} of the time ` +
    `(script ${percent(idle.script)}), renderer process CPU ${percent(idle.renderer)} of one core ` +
    `(a static page: ${percent(baseline.renderer)}), ${idleFrames} frames painted`);

  await page.keyboard.press('d');
  await keyRead(page);
  const normal = await timeEffect(page, 'c');
  console.log(`wipe fade at the normal speed: ${normal.seconds.toFixed(2)} s wall (native pace table: 1.81 s), ` +
    `${normal.frames} frames painted (${(normal.frames / normal.seconds).toFixed(0)} per second)`);
  await page.close();

  const fast = await openMenu('?seed=1&speed=max');
  await fast.keyboard.press('d');
  await keyRead(fast);
  const max = await timeEffect(fast, 'c');
  console.log(`wipe fade at speed max: ${max.seconds.toFixed(2)} s wall, ${max.frames} frames painted`);
  await fast.close();
} finally {
  await browser.close();
  await server.close();
}
