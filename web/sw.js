'use strict';
// Keeps the page's files in the browser, so that the game starts with no
// network. Each build of the page has a version of its own: its worker
// fetches the files afresh, waits until the page asks it to take over, and
// then drops the old version's files.
const version = '@SITE_VERSION@';
const cacheName = `hoofbeat-${version}`;
const files = ['@SITE_FILES@'];  // the page's and the game's, as the build lists them

self.addEventListener('install', (event) => {
    event.waitUntil(caches.open(cacheName).then(
        (cache) => cache.addAll(files.map((file) => new Request(file, {cache: 'reload'})))));
});

self.addEventListener('activate', (event) => {
    event.waitUntil(caches.keys()
                        .then((names) => Promise.all(names.filter((name) => name.startsWith('hoofbeat-') &&
                                                                           name !== cacheName)
                                                         .map((name) => caches.delete(name))))
                        .then(() => self.clients.claim()));
});

self.addEventListener('message', (event) => {
    if (event.data === 'activate') self.skipWaiting();
});

// The page's own files from the cache (the address's settings, such as
// ?speed=, do not make another file); anything else from the network.
self.addEventListener('fetch', (event) => {
    if (event.request.method !== 'GET') return;
    const url = new URL(event.request.url);
    const own = url.origin === location.origin && (event.request.mode === 'navigate' ||
                                                   files.some((file) => new URL(file, location).pathname === url.pathname));
    if (!own) return;
    const key = event.request.mode === 'navigate' ? './' : url.pathname;
    event.respondWith(caches.open(cacheName)
                          .then((cache) => cache.match(new URL(key, location).href))
                          .then((kept) => kept || fetch(event.request)));
});
