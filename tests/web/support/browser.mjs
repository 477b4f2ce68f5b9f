// Debian's Chromium, headless, driven by playwright-core: the browser found on PATH (or named by
// CHROMIUM_PATH), with the flags that keep it from reaching for a network it does not have.
import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';

function findChromium() {
  if (process.env.CHROMIUM_PATH) return process.env.CHROMIUM_PATH;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // Not this name; try the next.
    }
  }
  throw new Error('no chromium on PATH (install Debian\'s chromium or set CHROMIUM_PATH)');
}

export async function launchBrowser() {
  const args = [
    '--headless',
    '--disable-gpu',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--disable-quic',
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');  // Chromium will not start as root without it.
  return chromium.launch({ executablePath: findChromium(), headless: true, args });
}
