// Keeps the page's files so that a later visit works without a network: every request goes to the
// network first and its answer refreshes the kept copy (a rebuilt page is never stale); when the
// network fails, the kept copy answers.
'use strict';

const CacheName = 'dromb-demo';
const Files = [
  './', 'index.html', 'page.css', 'page.js', 'screen_painter.js', 'indexed_png.js', 'download.js', 'recorder.js',
  'touch_keys.js', 'picture_layout.js', 'end_words.js', 'dromb-demo.js', 'dromb-demo.wasm', 'manifest.webmanifest', 'icon.svg',
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CacheName).then((cache) => cache.addAll(Files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

// The page with any query string is the same file: one copy, kept under the bare address.
function keyOf(request) {
  const url = new URL(request.url);
  url.search = '';
  return url.href;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CacheName);
    try {
      const response = await fetch(request);
      if (response.ok) await cache.put(keyOf(request), response.clone());
      return response;
    } catch (error) {
      const kept = await cache.match(keyOf(request));
      if (kept) return kept;
      throw error;
    }
  })());
});
