// Keeps the whole bundle in the cache so the game starts with the network gone. The build
// fills in the file list and a version that changes with any file.
//
// The page registers this worker once the game runs, when the browser already holds every file
// of the first visit: the hashed ones (named by their content, served immutable) are taken from
// the browser's own cache, so a first visit downloads each file once. The page itself is taken
// the same way on a first install; an update revalidates it, since the new page names new files.
const VERSION = 'icestand-__VERSION__';
const FILES = __FILES__;
const HASHED = /\.[0-9a-f]{12}\.[a-z]+$/;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.keys().then((keys) => {
    const update = keys.some((k) => k.startsWith('icestand-') && k !== VERSION);
    const request = (file) => new Request(file, { cache: HASHED.test(file) || !update ? 'force-cache' : 'no-cache' });
    return caches.open(VERSION).then((cache) => cache.addAll(FILES.map(request)));
  }).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('icestand-') && k !== VERSION).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The bundle from the cache (the query only tells the page what to play; any page of the scope is
// the game's page), the rest from the network.
self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== location.origin) return;
  const key = event.request.mode === 'navigate' ? './' : event.request;
  event.respondWith(caches.open(VERSION)
    .then((cache) => cache.match(key, { ignoreSearch: true, ignoreVary: true }))
    .then((hit) => hit || fetch(event.request)));
});
