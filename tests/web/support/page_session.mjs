// One browser and one server of the built page for a file of tests, and pages opened on it that
// collect the page's script errors.
import { after, before } from 'node:test';

import { launchBrowser } from './browser.mjs';
import { WebDist } from './native_demo.mjs';
import { serveFolder } from './static_server.mjs';

export const Desktop = { viewport: { width: 1024, height: 768 } };
// A phone held upright: a finger for a pointer, no keyboard, three device pixels per CSS pixel.
export const Phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

export async function startSession() {
  const server = await serveFolder(WebDist);
  const browser = await launchBrowser();
  return {
    server,
    browser,
    // Opens the page with `query` in a fresh context (no service worker or cache from another test).
    async open(query, device = Desktop) {
      const context = await browser.newContext(device);
      const page = await context.newPage();
      const errors = [];
      page.on('pageerror', (error) => errors.push(error.message));
      await page.goto(server.url + query);
      return { page, context, errors };
    },
    async close() {
      await browser.close();
      await server.close();
    },
  };
}

// For a describe block: a session started before its tests and closed after them. The returned
// object's fields are filled in once the session has started.
export function useSession() {
  const session = {};
  before(async () => {
    Object.assign(session, await startSession());
  });
  after(async () => {
    await session.close?.();
  });
  return session;
}
