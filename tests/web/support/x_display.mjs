// A private X display (Xvfb on a free display number, with openbox to manage its windows) for a
// browser that needs a real window: Firefox draws WebGL only in a window, goes fullscreen only
// where a window manager is, and a download panel takes the keyboard only there.
import { spawn } from 'node:child_process';

// Displays below 100 are left to people and to tools that take a fixed number (:0, :1, :99). Each
// process starts looking at a number spread by its id, so that runs side by side rarely meet.
const FirstDisplay = 100;
const DisplaySpread = 900;
const DisplayAttempts = 64;

// Xvfb given a display number takes that one, or exits at once when another server holds it;
// with -displayfd it writes the number back once it accepts connections. Resolves to the server,
// or to null when the display was taken.
function startOn(display, width, height) {
  const server = spawn('Xvfb', [`:${display}`, '-displayfd', '3', '-screen', '0', `${width}x${height}x24`,
    '-nolisten', 'tcp'], { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  return new Promise((resolve, reject) => {
    let number = '';
    server.once('error', (error) => reject(new Error(`Xvfb did not start: ${error.message}`)));
    server.once('exit', () => resolve(null));
    server.stdio[3].on('data', (bytes) => {
      number += String(bytes);
      if (!number.includes('\n')) return;
      server.removeAllListeners('exit');
      resolve(server);
    });
  });
}

// Resolves to { display, close() } once the server is up, its screen `width` by `height`.
export async function startXvfb(width = 1920, height = 1200) {
  const first = FirstDisplay + process.pid % DisplaySpread;
  for (let attempt = 0; attempt < DisplayAttempts; ++attempt) {
    const number = FirstDisplay + (first - FirstDisplay + attempt) % DisplaySpread;
    const server = await startOn(number, width, height);
    if (!server) continue;
    const display = `:${number}`;
    const manager = spawn('openbox', [], { env: { ...process.env, DISPLAY: display }, stdio: 'ignore' });
    manager.on('error', () => {});  // Without it windows still open; only fullscreen is lost.
    const stop = (child) => new Promise((done) => {
      if (child.exitCode !== null || child.signalCode !== null || !child.pid) return done();
      child.once('exit', done);
      child.kill();
    });
    return { display, close: async () => { await stop(manager); await stop(server); } };
  }
  throw new Error(`Xvfb did not start on :${first} nor on the ${DisplayAttempts - 1} displays after it`);
}
