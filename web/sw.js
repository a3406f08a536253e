// The game's service worker: it keeps every file of one build, so the page installs and plays
// offline. The site build writes this build's version and its whole file list in below.
//
// - Installed on the first visit, it downloads the build's files into a cache of that build
//   (most come out of the browser's HTTP cache, where the visit just put them).
// - The page and its files come from that cache, the network only for anything else.
// - A new build's worker installs beside the old one and waits: it takes over once no page of
//   the old build is open, so the next start is the new build whole, never one page with the
//   files of another. Activated, it drops the old build's cache.
// - It never touches the saved progress (localStorage).
const VERSION = "@VERSION@";
const FILES = ["@FILES@"];
const CACHE = `goingup-${VERSION}`;
const OURS = "goingup-";
const PAGE = "./";

self.addEventListener("install", (event) => {
  event.waitUntil(
    precache().catch(async (why) => {
      await caches.delete(CACHE);
      throw why;
    }),
  );
});

async function precache() {
  const cache = await caches.open(CACHE);
  // The page must be of this very build: where the host already has a newer one, this install
  // fails and the newer build's worker, checked for with its page, installs instead.
  const page = await fetch(new Request(PAGE, { cache: "no-cache" }));
  if (!page.ok) throw new Error(`the page answered ${page.status}`);
  if (!(await page.clone().text()).includes(`?v=${VERSION}`)) {
    throw new Error(`the page is not of build ${VERSION}`);
  }
  await cache.put(PAGE, page);
  await cache.addAll(FILES.filter((url) => url !== PAGE));
}

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys().then((names) =>
      Promise.all(names.filter((n) => n.startsWith(OURS) && n !== CACHE).map((n) => caches.delete(n))),
    ),
  );
});

// The page's own address (with any ?scene=...), as opposed to other pages in the same folder.
function isThePage(url) {
  const scope = new URL(self.registration.scope);
  return url.pathname === scope.pathname || url.pathname === scope.pathname + "index.html";
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  if (request.mode === "navigate") {
    if (isThePage(url)) event.respondWith(fromCache(PAGE, request));
    return;
  }
  event.respondWith(fromCache(request, request));
});

async function fromCache(key, request) {
  const cache = await caches.open(CACHE);
  const kept = await cache.match(key, { ignoreVary: true });
  return kept || fetch(request);
}
