// Keeps one whole build of the game for playing offline. The build stamps this file
// (web/stamp.py) with its version and each file's SHA-256, so a new build is a new worker:
// it downloads every file of its own build, checks each against its hash, and only then
// becomes the copy that answers; the old copy is dropped in one piece.
'use strict';
const VERSION = '@GOBBLE_VERSION@';
const FILES = JSON.parse('@GOBBLE_FILES@');  // name -> SHA-256, hex
const CACHE = 'gobble-' + VERSION;

async function sha256(buffer) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', buffer));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    // All files first, each checked: a server half way through a new deploy would
    // otherwise mix two builds in one copy. Any failure leaves the old copy in charge.
    const fetched = await Promise.all(Object.keys(FILES).map(async (name) => {
      const response = await fetch(new Request(name, { cache: 'no-store' }));
      if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
      if (await sha256(await response.clone().arrayBuffer()) !== FILES[name]) {
        throw new Error(`${name} is not this build's`);
      }
      return [name, response];
    }));
    await caches.delete(CACHE);  // what an interrupted install may have left
    const cache = await caches.open(CACHE);
    await Promise.all(fetched.map(([name, response]) => cache.put(name, response)));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    const names = await caches.keys();
    await Promise.all(names.filter((n) => n.startsWith('gobble-') && n !== CACHE).map((n) => caches.delete(n)));
    await self.clients.claim();
  })());
});

function refused(text) {
  return new Response(text, {
    status: 409,
    headers: { 'Content-Type': 'text/plain', 'Cross-Origin-Resource-Policy': 'same-origin' },
  });
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const name = decodeURIComponent(url.pathname.slice(scope.pathname.length)) || 'index.html';
  if (!Object.prototype.hasOwnProperty.call(FILES, name)) return;
  // The page asks for its game files by its own version. Another build's page gets
  // neither this build's file nor the network's (which may be a third build).
  const wanted = url.searchParams.get('v');
  if (wanted !== null && wanted !== VERSION) {
    event.respondWith(refused(`${name} of build ${wanted} is no longer kept; reload the page`));
    return;
  }
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    return (await cache.match(name)) || fetch(request);
  })());
});
