// The browsers the page is tested in, driven by puppeteer-core: Debian's Chromium (over the
// DevTools protocol) and Firefox ESR (over WebDriver BiDi), each found on PATH or named by
// CHROMIUM_PATH / FIREFOX_PATH. WEB_TEST_BROWSERS=chromium (or firefox) keeps the tests to one.
import { execFileSync } from 'node:child_process';
import puppeteer from 'puppeteer-core';

const Candidates = {
  chromium: { setting: 'CHROMIUM_PATH', names: ['chromium', 'chromium-browser'] },
  firefox: { setting: 'FIREFOX_PATH', names: ['firefox-esr', 'firefox'] },
};

// The flags that keep Chromium from reaching for a network it does not have.
const ChromiumFlags = [
  '--disable-gpu',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--disable-quic',
];

function onPath(name) {
  try {
    return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim() || null;
  } catch {
    return null;  // Not this name.
  }
}

// The executable of `browser` ('chromium' or 'firefox'), or null when it is not installed.
export function browserExecutable(browser) {
  const { setting, names } = Candidates[browser];
  if (process.env[setting]) return process.env[setting];
  for (const name of names) {
    const path = onPath(name);
    if (path) return path;
  }
  return null;
}

// The browsers to test in: each one installed, of those WEB_TEST_BROWSERS names (all by default).
// Chromium is required: without it the tests fail at once rather than pass having run nothing.
export function testBrowsers() {
  const wanted = (process.env.WEB_TEST_BROWSERS ?? 'chromium,firefox').split(',').map((name) => name.trim());
  for (const name of wanted) {
    if (!(name in Candidates)) throw new Error(`WEB_TEST_BROWSERS: unknown browser '${name}' (chromium or firefox)`);
  }
  if (wanted.includes('chromium') && !browserExecutable('chromium')) {
    throw new Error('no chromium on PATH (install Debian\'s chromium or set CHROMIUM_PATH)');
  }
  return wanted.filter((name) => browserExecutable(name));
}

// Firefox's preferences for a device whose only pointer is a finger: CSS's (pointer: coarse) and
// (hover: none), which Firefox does not take from puppeteer's touch emulation.
const FirefoxTouchPrefs = { 'ui.primaryPointerCapabilities': 1, 'ui.allPointerCapabilities': 1 };

// Starts `browser`, headless unless `display` names an X display to open its window on. `touch`
// makes a finger its pointer; `pixelRatio` gives it that many device pixels per CSS pixel, as a
// high-density screen does (not emulated: the browser draws and composites at that density), and
// `screen` is the size of headless Chromium's screen and window.
export async function launchBrowser(browser, { display = null, args = [], touch = false, pixelRatio = null, screen = null } = {}) {
  const executablePath = browserExecutable(browser);
  if (!executablePath) throw new Error(`${browser} is not installed`);
  const env = display ? { ...process.env, DISPLAY: display } : process.env;
  if (browser === 'firefox') {
    const extraPrefsFirefox = { ...(touch ? FirefoxTouchPrefs : {}), ...(pixelRatio ? { 'layout.css.devPixelsPerPx': String(pixelRatio) } : {}) };
    return puppeteer.launch({ browser: 'firefox', executablePath, headless: !display, env, args, extraPrefsFirefox, defaultViewport: null });
  }
  const flags = [...ChromiumFlags, ...args];
  if (pixelRatio) flags.push(`--force-device-scale-factor=${pixelRatio}`);
  if (screen) flags.push(`--window-size=${screen.width},${screen.height}`, `--screen-info={${screen.width}x${screen.height}}`);
  if (process.getuid?.() === 0) flags.push('--no-sandbox');  // Chromium will not start as root without it.
  return puppeteer.launch({ executablePath, headless: !display, env, args: flags, defaultViewport: null });
}
