// Keeps the page's files for play without the network. The build fills in its name and
// its files; each build has a cache of its own, filled whole before it takes over, and
// the caches of older builds are removed once it has.
'use strict';

const BUILD = '@BUILD@';
const FILES = ['@FILES@'];
const CACHE = 'house-escape-' + BUILD;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Fresh from the server, not from the browser's HTTP cache of an older build.
    await cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('house-escape-') && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The build's own files come from its cache; the page itself whatever its options
// (index.html?ads=none); anything else (a script a test serves, an outside address) from
// the network as usual.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const page = request.mode === 'navigate';
    const kept = await cache.match(request, { ignoreSearch: page });
    return kept || fetch(request);
  })());
});
