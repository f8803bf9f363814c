// Keeps a copy of the game's files so it starts and plays offline once it has loaded once. Files
// are served from the copy first. A new build is a new worker (its cache is named by the files'
// contents): the page asks for it on every load, it takes over at once and serves from the next
// load on, and the old copy goes.
const CACHE = 'ferris-park-@VERSION@';
const FILES = [@FILES@];

self.addEventListener('install', (event) => {
  // Straight from the server: the HTTP cache may still hold the old build's files.
  const requests = ['./', ...FILES].map((url) => new Request(url, { cache: 'reload' }));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(requests)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith('ferris-park-') && name !== CACHE)
                                        .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request))));
});
