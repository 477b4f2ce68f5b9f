// Figures of the web build in Debian's headless Chromium: the module's size, the time from
// loading the page to the first menu, the tab's CPU while the menu waits, the CPU of all of
// Chromium's processes during busy effects, and the wall time of an effect at the normal and the
// fastest speed beside the native pace. Run by scripts/web-bench.sh.
import { statSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { setTimeout as delay } from 'node:timers/promises';
import { gzipSync } from 'node:zlib';

import { launchBrowser } from '../../tests/web/support/browser.mjs';
import { keyRead } from '../../tests/web/support/demo_page.mjs';
import { buildFolder, WebDist } from '../../tests/web/support/native_demo.mjs';
import { servePage } from '../../tests/web/support/page_server.mjs';

const Loads = 5;
const IdleSeconds = 10;
const EffectSeconds = 10;
// Effects measured for CPU: the keys from the main menu, and how long to let each run first.
const BusyEffects = [
  { name: 'text glow', keys: ['c'], settle: 1000 },
  { name: 'pixel fade', keys: ['d', 'g'], settle: 1000 },
];
// The page's two ways of drawing; the 2D canvas is what the page chooses where WebGL is software.
const Renderers = ['2d', 'webgl'];
const FloorFolder = dirname(fileURLToPath(import.meta.url));

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kib = (bytes) => `${(bytes / 1024).toFixed(0)} KiB`;

const server = await servePage(WebDist);
const launch = () => launchBrowser('chromium');
let browser = await launch();

async function openMenu(query) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 768 });
  await page.goto(server.url + query);
  await keyRead(page);
  return page;
}

// CPU seconds of all renderer processes, and the page's main-thread task and script seconds,
// over a stretch of idle wall time.
async function idleCost(page) {
  const system = await browser.target().createCDPSession();
  const tab = await page.createCDPSession();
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

// CPU seconds of each kind of Chromium process (browser, renderer, GPU, utility), summed.
async function processCpu(system) {
  const byType = {};
  for (const p of (await system.send('SystemInfo.getProcessInfo')).processInfo) {
    const type = p.type.toLowerCase();
    byType[type] = (byType[type] ?? 0) + p.cpuTime;
  }
  return byType;
}

// The share of one core that each kind of process, and all together, took over EffectSeconds of
// an effect, with the frames painted meanwhile.
async function busyCost(query, effect) {
  browser = await launch();
  const page = await openMenu(query);
  for (const key of effect.keys) await page.keyboard.press(key);
  await delay(effect.settle);
  return measureBusy(page);
}

// A floor: a bare page changing its canvas at every animation frame (floor_page.html).
async function floorCost(change) {
  const floorServer = await servePage(FloorFolder);
  browser = await launch();
  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 768 });
  await page.goto(`${floorServer.url}floor_page.html?change=${change}`);
  await delay(1000);
  const cost = await measureBusy(page);
  await floorServer.close();
  return cost;
}

async function measureBusy(page) {
  const system = await browser.target().createCDPSession();
  const frames0 = await page.evaluate(() => window.dromb.framesPainted);
  const cpu0 = await processCpu(system);
  const start = Date.now();
  await new Promise((done) => setTimeout(done, EffectSeconds * 1000));
  const cpu1 = await processCpu(system);
  const seconds = (Date.now() - start) / 1000;
  const frames = (await page.evaluate(() => window.dromb.framesPainted)) - frames0;
  const renderer = await page.evaluate(() => window.dromb.renderer);
  await browser.close();
  const share = {};
  for (const type of Object.keys(cpu1)) share[type] = (cpu1[type] - (cpu0[type] ?? 0)) / seconds * 100;
  share.all = Object.values(share).reduce((sum, value) => sum + value, 0);
  share.other = share.all - (share.renderer ?? 0) - (share.gpu ?? 0) - (share.browser ?? 0);
  return { share, fps: frames / seconds, renderer };
}

function printCpuTable(rows) {
  const types = ['all', 'renderer', 'gpu', 'browser', 'other'];
  console.log(`CPU of Chromium's processes, % of one core over ${EffectSeconds} s (headless, software GL):`);
  console.log(`| effect | drawn by | ${types.join(' | ')} | frames/s |`);
  console.log(`|---|---|${types.map(() => '---:').join('|')}|---:|`);
  for (const { name, cost } of rows) {
    const cells = types.map((type) => Math.max(0, cost.share[type] ?? 0).toFixed(1));
    console.log(`| ${name} | ${cost.renderer ?? '2d'} | ${cells.join(' | ')} | ${cost.fps.toFixed(0)} |`);
  }
}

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
  const wasm = readFileSync(join(WebDist, buildFolder(), 'dromb-demo.wasm'));
  const script = statSync(join(WebDist, buildFolder(), 'dromb-demo.js')).size;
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
  browser = await launch();
  const blank = await browser.newPage();
  await blank.goto(`${server.url}${buildFolder()}/page.css`);
  const baseline = await idleCost(blank);
  await browser.close();
  browser = await launch();
  const page = await openMenu('?seed=1');
  const framesBefore = await page.evaluate(() => window.dromb.framesPainted);
  const idle = await idleCost(page);
  const idleFrames = (await page.evaluate(() => window.dromb.framesPainted)) - framesBefore;
  console.log(`menu waiting ${IdleSeconds} s: main-thread tasks ${percent(idle.tasks)} of the time ` +
    `(script ${percent(idle.script)}), renderer process CPU ${percent(idle.renderer)} of one core ` +
    `(a static page: ${percent(baseline.renderer)}), ${idleFrames} frames painted`);

  await page.close();
  await browser.close();

  const rows = [];
  for (const effect of BusyEffects) {
    for (const renderer of Renderers) rows.push({ name: effect.name, cost: await busyCost(`?seed=1&renderer=${renderer}`, effect) });
  }
  rows.push({ name: 'floor: a whole frame put each frame, no program', cost: await floorCost('frame') });
  rows.push({ name: 'floor: one pixel put each frame, no program', cost: await floorCost('pixel') });
  printCpuTable(rows);

  browser = await launch();
  const wipe = await openMenu('?seed=1');
  await wipe.keyboard.press('d');
  await keyRead(wipe);
  const normal = await timeEffect(wipe, 'c');
  console.log(`wipe fade at the normal speed: ${normal.seconds.toFixed(2)} s wall (native pace table: 1.81 s), ` +
    `${normal.frames} frames painted (${(normal.frames / normal.seconds).toFixed(0)} per second)`);
  await wipe.close();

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
