// Keeps the game's files so that, after the first visit, it starts and plays with no network.
// Each build's worker carries the list of that build's files, each with its size and SHA-256, and
// a version made from their contents (the build writes both in below). It serves only from its
// own cache, so a start always gets the files of one build: a new build is fetched in the
// background, waits until no page of the old one is open, and its files are used from the next
// start on. A build is kept only whole: one file that is not the one built (a half-uploaded
// file, an error page sent as the file) and the install fails, the old build stays, and the
// browser tries again at a later start.
// The save lives in the page's localStorage, which a worker cannot reach: nothing here touches it.
const BUILD = { version: 'dev', files: [] }; // replaced by the build
const PREFIX = 'twohouses-files-';
const CACHE = PREFIX + BUILD.version;

const scope = () => new URL(self.registration.scope);
const addressOf = (file) => new URL(file.path, scope()).href;
const byAddress = new Map(BUILD.files.map((f) => [addressOf(f), f]));

const hex = (buffer) => [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, '0')).join('');

// The answer when its body is exactly the built file, else null.
async function matching(file, response) {
  if (!response.ok) return null;
  const kept = response.clone();
  const bytes = await response.arrayBuffer();
  if (bytes.byteLength !== file.size || hex(await crypto.subtle.digest('SHA-256', bytes)) !== file.sha256) return null;
  return kept;
}

// The built file, or null when the network has no such copy. What the page has just loaded is
// in the browser's HTTP cache, and is taken from there when it is this build's file (so a first
// visit downloads each file once); anything else is fetched again past that cache.
async function fetchBuilt(file) {
  for (const cache of ['force-cache', 'reload']) {
    const got = await fetch(new Request(addressOf(file), { cache })).then(
      (r) => matching(file, r),
      () => null,
    );
    if (got) return got;
  }
  return null;
}

// Fetches every file the game starts from and keeps them only when all are the built ones.
async function fill() {
  const files = BUILD.files.filter((f) => !f.onUse);
  const answers = await Promise.all(files.map(fetchBuilt));
  const bad = files.filter((_, i) => !answers[i]).map((f) => f.path);
  if (bad.length) throw new Error(`not this build's files: ${bad.join(', ')}`);
  const cache = await caches.open(CACHE);
  await Promise.all(files.map((f, i) => cache.put(addressOf(f), answers[i])));
}

self.addEventListener('install', (event) => event.waitUntil(fill()));

self.addEventListener('activate', (event) => {
  // No page of an older build is open any more: its files can go.
  event.waitUntil(
    caches
      .keys()
      .then((keys) =>
        Promise.all(keys.filter((k) => k.startsWith(PREFIX) && k !== CACHE).map((k) => caches.delete(k))),
      ),
  );
});

// A page whose start failed on its files asks for them again: this build's copies are dropped and
// fetched anew. Answers { kept }: whether the cache is whole again (otherwise the page's files
// come from the network until a build installs whole).
self.addEventListener('message', (event) => {
  if (event.data?.type !== 'refetch') return;
  const reply = (kept) => event.ports[0]?.postMessage({ kept });
  event.waitUntil(
    caches
      .delete(CACHE)
      .then(fill)
      .then(
        () => reply(true),
        () => caches.delete(CACHE).then(() => reply(false)),
      ),
  );
});

// Only the page's own addresses (the folder, index.html, with any query) open the game; every
// other address is answered as itself, from the cache when it is one of the build's files.
function keyOf(request, url) {
  const root = scope();
  if (request.mode === 'navigate' && (url.pathname === root.pathname || url.pathname === root.pathname + 'index.html'))
    return new URL('index.html', root).href;
  return url.origin + url.pathname;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const root = scope();
  if (url.origin !== root.origin || !url.pathname.startsWith(root.pathname)) return;
  const key = keyOf(request, url);
  event.respondWith(
    caches.open(CACHE).then(async (cache) => {
      const hit = await cache.match(key);
      if (hit) return hit;
      const response = await fetch(request);
      // An image kept on first use is kept once it is the built one. (No other file is kept one
      // by one: a start must never mix a kept file with a page of another build.)
      const file = byAddress.get(key);
      if (file?.onUse && key === url.href && response.ok)
        event.waitUntil(
          matching(file, response.clone())
            .then((got) => got && cache.put(key, got))
            .catch(() => {}),
        );
      return response;
    }),
  );
});
