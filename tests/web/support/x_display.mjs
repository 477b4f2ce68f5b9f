// A private X display (Xvfb on a free display number, with openbox to manage its windows) for a
// browser that needs a real window: Firefox draws WebGL only in a window, goes fullscreen only
// where a window manager is, and a download panel takes the keyboard only there.
import { spawn } from 'node:child_process';

// Resolves to { display, close() } once the server is up, its screen `width` by `height`.
export function startXvfb(width = 1920, height = 1200) {
  const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', `${width}x${height}x24`, '-nolisten', 'tcp'],
    { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  return new Promise((resolve, reject) => {
    let number = '';
    server.once('error', (error) => reject(new Error(`Xvfb did not start: ${error.message}`)));
    server.once('exit', (code) => reject(new Error(`Xvfb ended with code ${code} before it was ready`)));
    server.stdio[3].on('data', (bytes) => {
      number += String(bytes);
      if (!number.includes('\n')) return;
      server.removeAllListeners('exit');
      const display = `:${number.trim()}`;
      const manager = spawn('openbox', [], { env: { ...process.env, DISPLAY: display }, stdio: 'ignore' });
      manager.on('error', () => {});  // Without it windows still open; only fullscreen is lost.
      const stop = (child) => new Promise((done) => {
        if (child.exitCode !== null || child.signalCode !== null || !child.pid) return done();
        child.once('exit', done);
        child.kill();
      });
      resolve({ display, close: async () => { await stop(manager); await stop(server); } });
    });
  });
}
