// One browser and one server of the built page for a file of tests, and pages opened on it, each
// in a fresh browser context that collects the page's script errors and its downloads.
import { after, before, describe } from 'node:test';
import { mkdtempSync, readdirSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { launchBrowser, testBrowsers } from './browser.mjs';
import { WebDist } from './native_demo.mjs';
import { servePage } from './page_server.mjs';
import { startXvfb } from './x_display.mjs';

export const Desktop = { width: 1024, height: 768 };
// A phone held upright: a finger for a pointer, no keyboard, three device pixels per CSS pixel.
export const Phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// The files a browser context downloads into its own folder. `next()` resolves with the first file
// to be complete after the call: { name, path }.
class DownloadFolder {
  constructor() {
    this.path = mkdtempSync(join(tmpdir(), 'dromb-downloads-'));
    this.seen = new Set();
  }

  complete() {
    const names = readdirSync(this.path);
    // Chromium writes NAME.crdownload and renames it; Firefox writes NAME.part beside an empty NAME.
    return names.filter((name) => !/\.(crdownload|part)$/.test(name) && !names.includes(`${name}.part`) &&
      statSync(join(this.path, name)).size > 0);
  }

  next(timeout = 30_000) {
    for (const name of this.complete()) this.seen.add(name);
    const start = Date.now();
    return new Promise((resolve, reject) => {
      const look = () => {
        const fresh = this.complete().find((name) => !this.seen.has(name));
        if (fresh) {
          this.seen.add(fresh);
          resolve({ name: fresh, path: join(this.path, fresh) });
        } else if (Date.now() - start > timeout) {
          reject(new Error(`no download within ${timeout} ms`));
        } else {
          setTimeout(look, 50);
        }
      };
      look();
    });
  }
}

// Opens `url` in a fresh context (no service worker, cache or download from another test) on a
// window of `device`'s size (null: the window as the browser opened it).
export async function openPage(browser, url, device = Desktop) {
  const downloads = new DownloadFolder();
  const context = await browser.createBrowserContext({ downloadBehavior: { policy: 'allow', downloadPath: downloads.path } });
  const page = await context.newPage();
  if (device) await page.setViewport(device);
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  if (url) await page.goto(url);
  return { page, context, errors, downloads };
}

// A browser and a server of the page. Firefox opens a window on a private X display of `screen`'s
// size (headless, it has no WebGL), headless Chromium a window of that size; `touch` makes a
// finger the browser's pointer, `pixelRatio` gives it a high-density screen.
export async function startSession(browserName, { screen = { width: 1920, height: 1200 }, touch = false, pixelRatio = null } = {}) {
  const server = await servePage(WebDist);
  const x = browserName === 'firefox' ? await startXvfb(screen.width, screen.height) : null;
  const browser = await launchBrowser(browserName, { display: x?.display, touch, pixelRatio, screen });
  return {
    name: browserName,
    server,
    browser,
    // `query` null: a blank page, for a test that goes to the page itself.
    open: (query, device) => openPage(browser, query === null ? null : server.url + query, device),
    async close() {
      await browser.close();
      await server.close();
      await x?.close();
    },
  };
}

// For a describe block: a session started before its tests and closed after them. The returned
// object's fields are filled in once the session has started.
export function useSession(browserName, options) {
  const session = {};
  before(async () => {
    Object.assign(session, await startSession(browserName, options));
  });
  after(async () => {
    await session.close?.();
  });
  return session;
}

// The same tests in every browser: `body(browserName)` declares them, inside a describe block
// named after `title` and the browser.
export function inEveryBrowser(title, body) {
  for (const browserName of testBrowsers()) describe(`${title} (${browserName})`, () => body(browserName));
}
