// The page installed and played offline: the manifest and Chromium's installability, the
// service worker's precache and a reload with the network off, a second visit that downloads
// nothing new, a new build that replaces the old one whole, and the caching headers behind it.
// The site is served from folders of its own, so the test can put a new build in its place.
// Mostly waiting for Chromium, it runs beside the other browser tests (tools/web/browser_tests.sh):
//   node --test offline.mjs
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { extname, join } from "node:path";
import { serve } from "../../tools/web/serve.mjs";
import { Finger, PHONE, dump, locate, openGame, siteDir, startBrowser, waitFor, waitReady } from "./support.mjs";

const versionOf = (dir) => /"version":"([0-9a-f]+)"/.exec(readFileSync(join(dir, "index.html"), "utf8"))[1];

// A second build of the same game: every file as the build writes it, under another version.
function rebuild(from, to, version) {
  const old = versionOf(from);
  rmSync(to, { recursive: true, force: true });
  cpSync(from, to, { recursive: true });
  const walk = (dir) =>
    readdirSync(dir).forEach((name) => {
      const path = join(dir, name);
      if (name.endsWith(".br")) return;  // dropped below where its file changes
      if (statSync(path).isDirectory()) return walk(path);
      if ([".html", ".js", ".webmanifest"].includes(extname(name))) {
        writeFileSync(path, readFileSync(path, "utf8").replaceAll(old, version));
        // Its Brotli copy was of the old text: the host then sends the new file gzipped.
        rmSync(path + ".br", { force: true });
      }
    });
  walk(to);
}

// Replaces what the server serves, as a host's deploy does.
function deploy(build, live) {
  for (const name of readdirSync(live)) rmSync(join(live, name), { recursive: true, force: true });
  cpSync(build, live, { recursive: true });
}

const pageVersion = (page) => page.evaluate(() => JSON.parse(document.getElementById("goingup-site").textContent).version);

// The worker of the page's build is active and its cache holds the build.
const offlineReady = (page) =>
  page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    const version = JSON.parse(document.getElementById("goingup-site").textContent).version;
    for (let i = 0; i < 200 && registration.active?.state !== "activated"; ++i) {
      await new Promise((r) => setTimeout(r, 50));
    }
    return { state: registration.active?.state, caches: await caches.keys(), version };
  });

const NEW_VERSION = "feedfacecafe";

// Chromium looks for a new worker about a minute after a registration at the soonest, so the
// visits of the update test are made first, on a host of their own, while the rest runs.
async function visitsBeforeAnUpdate() {
  const site = join(work, "upgrade");
  cpSync(siteDir(), site, { recursive: true });
  const log = [];
  upgradeServer = await serve(site, { log: (line) => log.push(line) });
  const context = await session.browser.newContext(PHONE);
  const first = await openGame(context, upgradeServer.url);
  await offlineReady(first.page);
  const saved = await first.page.evaluate(() => localStorage.getItem("goingup.progress"));
  await first.page.close();

  log.length = 0;
  const second = await openGame(context, upgradeServer.url);
  await second.page.waitForTimeout(300);
  const transfers = log.filter((line) => !/^(200|304) \/(index\.html|sw\.js)?( |$)/.test(line));
  const oldVersion = versionOf(site);
  rebuild(site, join(work, "next"), NEW_VERSION);
  deploy(join(work, "next"), site);
  return { context, page: second.page, transfers, oldVersion, saved };
}

let session, server, upgradeServer, upgrade, work, live;
before(async () => {
  session = await startBrowser();
  work = mkdtempSync(join(tmpdir(), "goingup-offline-"));
  live = join(work, "live");
  cpSync(siteDir(), live, { recursive: true });
  server = await serve(live);
  upgrade = visitsBeforeAnUpdate();
  upgrade.catch(() => {}); // reported by its test
});
after(async () => {
  await session?.close();
  await server?.close();
  await upgradeServer?.close();
  if (work) rmSync(work, { recursive: true, force: true });
});

describe("the installed page", () => {
  test("the host's caching headers: immutable for this build's files, revalidation for the page", async () => {
    const version = versionOf(live);
    const get = (path, headers = {}) => fetch(new URL(path, server.url), { headers });
    const immutable = await get(`goingup.wasm?v=${version}`);
    assert.equal(immutable.status, 200);
    assert.match(immutable.headers.get("cache-control"), /max-age=31536000.*immutable/);
    assert.equal((await get("goingup.wasm?v=0123456789ab")).status, 404, "another build's file is gone");
    for (const path of ["", "sw.js"]) {
      const first = await get(path);
      assert.equal(first.headers.get("cache-control"), "no-cache", path);
      const tag = first.headers.get("etag");
      assert.ok(tag, `${path || "the page"} has an ETag`);
      const again = await get(path, { "If-None-Match": tag });
      assert.equal(again.status, 304, `${path || "the page"} unchanged: 304`);
      assert.equal((await again.arrayBuffer()).byteLength, 0);
    }
  });

  test("is installable, then plays from the title to floor 1 with the network off", async () => {
    const context = await session.browser.newContext(PHONE);
    try {
      const { page, errors } = await openGame(context, server.url);
      const cdp = await context.newCDPSession(page);
      const { url, errors: manifestErrors, data } = await cdp.send("Page.getAppManifest");
      assert.ok(url.includes("manifest.webmanifest"), `the page links its manifest: ${url}`);
      assert.deepEqual(manifestErrors, [], "the manifest parses");
      const manifest = JSON.parse(data);
      assert.equal(manifest.display, "fullscreen");
      assert.equal(manifest.orientation, "portrait");
      const sizes = manifest.icons.map((i) => `${i.sizes} ${i.purpose}`);
      for (const want of ["192x192 any", "512x512 any", "512x512 maskable"]) assert.ok(sizes.includes(want), want);

      const kept = await offlineReady(page);
      assert.equal(kept.state, "activated", "the service worker is running");
      assert.deepEqual(kept.caches, [`goingup-${kept.version}`], "one cache, of this build");
      // Playwright's contexts are incognito profiles, where nothing installs: every other
      // criterion is the page's own.
      const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
      const page_errors = installabilityErrors.filter((e) => e.errorId !== "in-incognito");
      assert.deepEqual(page_errors, [], "Chromium would offer to install it");

      await context.setOffline(true);
      await page.reload();
      await waitReady(page);
      assert.equal((await dump(page)).scene, "title");
      const finger = await Finger.on(page);
      await finger.tap(await locate(page, "Start_Btn"));
      await waitFor(page, (d) => d.scene === "stage01", "floor 1, offline");
      assert.deepEqual(errors, [], "no errors on the page");
      // Out of the cache in the same order as from the host: what the title needs, then the
      // rest of the pack once that is in.
      const fetched = await page.evaluate(() =>
        Object.fromEntries(
          performance
            .getEntriesByType("resource")
            .map((e) => [e.name.replace(/\?.*$/, "").replace(/^.*\//, ""), [e.startTime, e.responseEnd, e.workerStart]]),
        ),
      );
      for (const name of ["goingup.wasm", "title.pack", "goingup.woff2", "rest.pack"]) {
        assert.ok(fetched[name], `${name} fetched`);
        assert.ok(fetched[name][2] > 0, `${name} through the worker`);
      }
      for (const first of ["goingup.wasm", "title.pack", "goingup.woff2"]) {
        assert.ok(fetched["rest.pack"][0] >= fetched[first][1], `the rest of the pack asked for after ${first} is in`);
      }
    } finally {
      await context.setOffline(false);
      await context.close();
    }
  });

  test("a second visit downloads at most the page and the worker check; a new build replaces the old whole", async () => {
    const { context, page, transfers, oldVersion, saved } = await upgrade;
    try {
      assert.deepEqual(transfers, [], "nothing but the page and the worker");

      // A new build is on the host (put there on the second visit): the open page stays the
      // old build whole while the new build's worker installs beside it and waits.
      const installed = await page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        await registration.update();
        const worker = registration.installing || registration.waiting;
        if (!worker) return "no new worker";
        while (worker.state === "installing") await new Promise((r) => worker.addEventListener("statechange", r, { once: true }));
        return worker.state;
      });
      assert.equal(installed, "installed", "the new build's worker installs and waits");
      assert.equal(await pageVersion(page), oldVersion, "the open page keeps its build");
      const seen = [];
      context.on("request", (r) => seen.push(r.url()));
      await page.close(); // the last page of the old build: the new one takes over

      // The next start: the new build, every file of it, the old cache gone, the saves kept.
      const next = await openGame(context, upgradeServer.url);
      assert.equal(await pageVersion(next.page), NEW_VERSION, "the next start is the new build");
      const versioned = seen.filter((u) => u.includes("?v="));
      assert.ok(versioned.length > 5, `the page asked for its files: ${versioned.length}`);
      assert.deepEqual(versioned.filter((u) => !u.includes(`?v=${NEW_VERSION}`)), [], "none of the old build");
      const kept = await offlineReady(next.page);
      assert.deepEqual(kept.caches, [`goingup-${NEW_VERSION}`], "the old build's cache is gone");
      const progress = await next.page.evaluate(() => localStorage.getItem("goingup.progress"));
      assert.equal(progress, saved, "the saves are untouched");
      assert.deepEqual(next.errors, [], "no errors on the page");
    } finally {
      await context.close();
    }
  });
});
