// Keeps the page's files so that a later visit works without a network, or with one that has
// stalled. The files of a build never change under their names (their folder is named by their
// hash), so they come from the kept copy first. The page itself, its manifest and icons go to the
// network first, which keeps a rebuilt page from going stale, but wait for it only NetworkWait:
// a network that has not answered by then loses to the kept copy, and its late answer still
// refreshes that copy for the next visit. The page hears when a new build has been kept.
'use strict';

const Build = '@BUILD@';
const CachePrefix = 'dromb-demo-';
const CacheName = CachePrefix + Build;
const BuildFiles = @BUILD_FILES@;
const TopFiles = ['./', 'manifest.webmanifest', 'icon.svg', 'icon-192.png', 'icon-512.png', 'icon-maskable-512.png'];
const NetworkWait = 3000;  // Milliseconds.
const BuildFolder = /^[0-9a-f]{16}\//;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CacheName).then((cache) => cache.addAll([...TopFiles, ...BuildFiles]))
    .then(() => self.skipWaiting()));
});

// Older builds' copies go; every open page is told which build is kept now.
self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(CachePrefix) && name !== CacheName) await caches.delete(name);
    }
    await self.clients.claim();
    for (const client of await self.clients.matchAll({ type: 'window' })) client.postMessage({ kept: Build });
  })());
});

// The page with any query string is the same file: one copy, kept under the bare address.
function keyOf(request) {
  const url = new URL(request.url);
  url.search = '';
  return url.href;
}

function inBuildFolder(request) {
  const path = new URL(request.url).pathname;
  const scope = new URL(self.registration.scope).pathname;
  return path.startsWith(scope) && BuildFolder.test(path.slice(scope.length));
}

async function keptFirst(request) {
  const cache = await caches.open(CacheName);
  const kept = await cache.match(request, { ignoreVary: true });
  if (kept) return kept;
  const response = await fetch(request);
  if (response.ok) await cache.put(request, response.clone());
  return response;
}

// The network's answer when it comes within NetworkWait, else the kept copy; the network's
// answer, whenever it comes, refreshes the kept copy. `later` is handed the refresh to wait for.
async function networkFirst(request, later) {
  const cache = await caches.open(CacheName);
  const key = keyOf(request);
  const fromNetwork = fetch(request).then(async (response) => {
    if (response.ok) await cache.put(key, response.clone());
    return response;
  });
  later(fromNetwork.catch(() => {}));
  const timedOut = new Promise((done) => setTimeout(done, NetworkWait, null));
  try {
    const first = await Promise.race([fromNetwork, timedOut]);
    if (first) return first;
  } catch (error) {
    const kept = await cache.match(key, { ignoreVary: true });
    if (kept) return kept;
    throw error;
  }
  return (await cache.match(key, { ignoreVary: true })) ?? fromNetwork;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(inBuildFolder(request) ? keptFirst(request) : networkFirst(request, (work) => event.waitUntil(work)));
});
