// Lighthouse's scores of the page (mobile and desktop) in Debian's Chromium, and the time from
// loading the page to the first menu over a 1.6 Mbit/s link with 150 ms of round trip, for one
// or more builds of the page: `node lighthouse_figures.mjs [LABEL=FOLDER ...]` (web-dist/ alone
// by default). Run by scripts/web-bench.sh when Lighthouse is installed (bench/web/package.json).
import { readFileSync } from 'node:fs';
import { setTimeout as delay } from 'node:timers/promises';

import lighthouse, { desktopConfig } from 'lighthouse';
import * as chromeLauncher from 'chrome-launcher';

import { browserExecutable, launchBrowser } from '../../tests/web/support/browser.mjs';
import { keyRead } from '../../tests/web/support/demo_page.mjs';
import { WebDist } from '../../tests/web/support/native_demo.mjs';
import { servePage } from '../../tests/web/support/page_server.mjs';

const Categories = ['performance', 'accessibility', 'best-practices', 'seo'];
const Metrics = ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time', 'cumulative-layout-shift', 'speed-index'];
// The link: 1.6 Mbit/s down, 750 kbit/s up, 150 ms of round trip (Lighthouse's own mobile link).
const Link = { download: 1_600_000 / 8, upload: 750_000 / 8, latency: 150 };
const Loads = 3;
const Runs = 3;  // Lighthouse's scores vary from run to run: the median of these.

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function audit(url, formFactor) {
  const chrome = await chromeLauncher.launch({
    chromePath: browserExecutable('chromium'),
    chromeFlags: ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--disable-quic', ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])],
  });
  try {
    const config = formFactor === 'desktop' ? desktopConfig : undefined;
    const result = await lighthouse(url, { port: chrome.port, output: 'json', logLevel: 'error', onlyCategories: Categories }, config);
    const { categories, audits } = result.lhr;
    return {
      scores: Object.fromEntries(Categories.map((name) => [name, Math.round(categories[name].score * 100)])),
      metrics: Object.fromEntries(Metrics.map((name) => [name, audits[name].numericValue])),
      failing: Object.values(audits).filter((a) => a.score !== null && a.score < 0.9 && a.scoreDisplayMode !== 'informative' &&
        a.scoreDisplayMode !== 'notApplicable' && a.scoreDisplayMode !== 'manual').map((a) => `${a.id} (${a.displayValue ?? a.score})`),
    };
  } finally {
    await chrome.kill();
  }
}

async function medianAudit(url, formFactor) {
  const runs = [];
  for (let i = 0; i < Runs; ++i) runs.push(await audit(url, formFactor));
  const worstShift = Math.max(...runs.map((run) => run.metrics['cumulative-layout-shift']));
  runs.sort((a, b) => a.scores.performance - b.scores.performance);
  return { ...runs[Math.floor(runs.length / 2)], worstShift };
}

// Milliseconds from the start of loading to the program's first key read, over the link, with
// nothing kept from an earlier load.
async function linkLoadTime(url) {
  const browser = await launchBrowser('chromium');
  try {
    const times = [];
    for (let i = 0; i < Loads; ++i) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({ width: 1024, height: 768 });
      await page.emulateNetworkConditions(Link);
      await page.goto(`${url}?seed=1`);
      await keyRead(page);
      times.push(await page.evaluate(() => window.dromb.firstKeyWaitAt));
      await context.close();
      await delay(200);
    }
    return times;
  } finally {
    await browser.close();
  }
}

const builds = process.argv.slice(2).map((pair) => pair.split('=')).map(([label, folder]) => ({ label, folder }));
if (builds.length === 0) builds.push({ label: 'this build', folder: WebDist });

const rows = [];
for (const { label, folder } of builds) {
  const server = await servePage(folder);
  try {
    const mobile = await medianAudit(server.url, 'mobile');
    const desktop = await medianAudit(server.url, 'desktop');
    const loads = await linkLoadTime(server.url);
    rows.push({ label, mobile, desktop, loads });
  } finally {
    await server.close();
  }
}

const cell = (scores) => Categories.map((name) => scores[name]).join(' / ');
const { version } = JSON.parse(readFileSync(new URL('./node_modules/lighthouse/package.json', import.meta.url), 'utf8'));
console.log(`Lighthouse ${version}, ` +
  `median of ${Runs} runs; scores: performance / accessibility / best practices / SEO`);
console.log('| build | mobile | desktop | mobile CLS (the worst run) | mobile LCP | mobile TBT | first menu over 1.6 Mbit/s, 150 ms |');
console.log('|---|---|---|---:|---:|---:|---:|');
for (const { label, mobile, desktop, loads } of rows) {
  console.log(`| ${label} | ${cell(mobile.scores)} | ${cell(desktop.scores)} | ${mobile.worstShift.toFixed(3)} | ` +
    `${(mobile.metrics['largest-contentful-paint'] / 1000).toFixed(2)} s | ${mobile.metrics['total-blocking-time'].toFixed(0)} ms | ` +
    `${(median(loads) / 1000).toFixed(2)} s (${loads.map((t) => (t / 1000).toFixed(2)).join(', ')}) |`);
}
for (const { label, mobile } of rows) {
  console.log(`${label}: audits below 90 on mobile: ${mobile.failing.join(', ') || 'none'}`);
}
