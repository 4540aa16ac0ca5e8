// Keeps the game's files so that, after the first visit, it starts and plays with no network.
// Each build's worker carries the list of that build's files and a version made from their
// contents (the build writes both in below). It serves only from its own cache, so a start
// always gets the files of one build: a new build is fetched in the background, waits until no
// page of the old one is open, and its files are used from the next start on.
// The save lives in the page's localStorage, which a worker cannot reach: nothing here touches it.
const BUILD = { version: 'dev', files: [] }; // replaced by the build
const PREFIX = 'twohouses-files-';
const CACHE = PREFIX + BUILD.version;

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches.open(CACHE).then((cache) =>
      // Past any HTTP cache: the files of this build, not ones kept from an older one.
      cache.addAll(BUILD.files.map((f) => new Request(new URL(f, self.registration.scope), { cache: 'no-cache' }))),
    ),
  );
});

self.addEventListener('activate', (event) => {
  // No page of an older build is open any more: its files can go.
  event.waitUntil(
    caches.keys().then((keys) => Promise.all(keys.filter((k) => k.startsWith(PREFIX) && k !== CACHE).map((k) => caches.delete(k)))),
  );
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  // Every address of the page itself (with a query, or the folder) is the one index.html.
  const key = request.mode === 'navigate' ? new URL('index.html', scope).href : url.origin + url.pathname;
  event.respondWith(
    caches
      .open(CACHE)
      .then((cache) => cache.match(key))
      .then((hit) => hit ?? fetch(request)),
  );
});
