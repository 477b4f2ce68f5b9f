// A network between the browser and the page's server that a test controls: it passes requests
// on, holds the answers to those a pattern names until the test lets them go, or stalls (takes
// every connection and never answers), as a network that has stopped moving does.
import { createServer, request as forward } from 'node:http';

// Resolves to { url, hold(pattern), stall(), close() }, listening on 127.0.0.1 at a free port.
// hold() returns { arrived, release() }: a promise of the first request it holds, and the
// function that lets the held answers go.
export function startProxy(target) {
  const targetUrl = new URL(target);
  const held = [];  // { pattern, waiting: [send] }
  let stalled = false;
  const sockets = new Set();
  const server = createServer((incoming, outgoing) => {
    if (stalled) return;  // Taken, never answered.
    const send = () => {
      const upstream = forward({ host: targetUrl.hostname, port: targetUrl.port, path: incoming.url,
        method: incoming.method, headers: incoming.headers }, (answer) => {
        outgoing.writeHead(answer.statusCode, answer.headers);
        answer.pipe(outgoing);
      });
      upstream.on('error', () => outgoing.destroy());
      incoming.pipe(upstream);
    };
    const hold = held.find((entry) => entry.pattern.test(incoming.url));
    if (!hold) return send();
    hold.waiting.push(send);
    hold.arrive();
  });
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => resolve({
      url: `http://127.0.0.1:${server.address().port}/`,
      hold(pattern) {
        const entry = { pattern, waiting: [] };
        const arrived = new Promise((done) => {
          entry.arrive = done;
        });
        held.push(entry);
        return {
          arrived,
          release() {
            held.splice(held.indexOf(entry), 1);
            for (const send of entry.waiting) send();
          },
        };
      },
      stall() {
        stalled = true;
      },
      close: () => new Promise((done) => {
        for (const socket of sockets) socket.destroy();
        server.close(done);
      }),
    }));
  });
}
