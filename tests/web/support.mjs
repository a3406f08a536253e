// What the browser tests share: the site served from 127.0.0.1, Debian's Chromium driven
// headless by playwright-core, a phone-sized touch context, and real touch input through the
// browser's input pipeline (the same events a finger makes).
import { existsSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { serve } from "../../tools/web/serve.mjs";

const here = dirname(fileURLToPath(import.meta.url));
export const sourceDir = resolve(here, "../..");

// The site to test: GOINGUP_SITE, else the one `make web` builds.
export function siteDir() {
  const dir = process.env.GOINGUP_SITE || join(sourceDir, "build/web/site");
  if (!existsSync(join(dir, "index.html"))) {
    throw new Error(`no web build at ${dir}: run make web, or set GOINGUP_SITE`);
  }
  return dir;
}

export function chromiumPath() {
  const candidates = [process.env.CHROMIUM, "/usr/bin/chromium", "/usr/bin/chromium-browser"];
  const found = candidates.find((p) => p && existsSync(p));
  if (!found) throw new Error("no Chromium found (Debian package chromium, or set CHROMIUM)");
  return found;
}

// The machine's network is closed: Chromium must not try to reach anything by itself.
const CHROMIUM_ARGS = [
  "--disable-gpu",
  "--disable-quic",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--disable-default-apps",
  "--autoplay-policy=user-gesture-required",
];

// Playwright gives every launch a fresh, empty profile of its own.
export async function startBrowser() {
  const args = [...CHROMIUM_ARGS];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args });
  const site = await serve(siteDir());
  return {
    browser,
    url: site.url,
    async close() {
      await browser.close();
      await site.close();
    },
  };
}

// A phone held upright: 390 x 844 CSS pixels at 3 device pixels each, touch only.
export const PHONE = {
  viewport: { width: 390, height: 844 },
  deviceScaleFactor: 3,
  isMobile: true,
  hasTouch: true,
};

// Opens the game and waits until the title (or `scene`) takes input.
export async function openGame(context, url, { scene, init } = {}) {
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  page.on("console", (m) => {
    if (m.type() === "error") errors.push(m.text());
  });
  if (init) await page.addInitScript(init);
  await page.goto(scene ? `${url}?scene=${scene}` : url);
  await waitReady(page);
  return { page, errors };
}

export async function waitReady(page) {
  await page.waitForFunction(() => window.goingup && window.goingup.state().phase !== "loading", null, {
    timeout: 20000,
  });
  await failIfStopped(page);
}

// A game that stopped on a broken content file fails the test with the game's own message.
async function failIfStopped(page) {
  const state = await page.evaluate(() => window.goingup.state());
  if (state.phase === "stopped") throw new Error(`the game stopped: ${state.failure}`);
}

export const dump = (page) => page.evaluate(() => window.goingup.dump());

// Where a shown object is on the page, or a clear failure naming it.
export async function locate(page, name, { tag = false } = {}) {
  const rect = await page.evaluate(
    ([key, byTag]) => (byTag ? window.goingup.locateTag(key) : window.goingup.locate(key)),
    [name, tag],
  );
  if (!rect) throw new Error(`no shown object ${tag ? "tagged" : "named"} "${name}" on the page`);
  return rect;
}

// Game frames pass in real time; this waits for `steps` more logic steps.
export async function waitSteps(page, steps) {
  const start = await page.evaluate(() => window.goingup.state().steps);
  await page.waitForFunction(
    (until) => window.goingup.state().steps >= until || window.goingup.state().phase === "stopped",
    start + steps,
    { timeout: 20000 },
  );
  await failIfStopped(page);
}

// Real touches, sent through the browser's input pipeline as a touch screen would.
export class Finger {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
  }

  static async on(page) {
    return new Finger(page, await page.context().newCDPSession(page));
  }

  touch(type, points) {
    return this.cdp.send("Input.dispatchTouchEvent", {
      type,
      touchPoints: points.map(({ x, y }) => ({ x, y, radiusX: 12, radiusY: 12, force: 1, id: 1 })),
    });
  }

  async tap({ centerX: x, centerY: y }) {
    await this.touch("touchStart", [{ x, y }]);
    await waitSteps(this.page, 2);
    await this.touch("touchEnd", []);
    await waitSteps(this.page, 2);
  }

  async drag(from, to, moves = 12) {
    await this.touch("touchStart", [{ x: from.centerX, y: from.centerY }]);
    await waitSteps(this.page, 2);
    for (let i = 1; i <= moves; ++i) {
      const f = i / moves;
      const x = from.centerX + (to.centerX - from.centerX) * f;
      const y = from.centerY + (to.centerY - from.centerY) * f;
      await this.touch("touchMove", [{ x, y }]);
      await waitSteps(this.page, 1);
    }
    await waitSteps(this.page, 2);
    await this.touch("touchEnd", []);
    await waitSteps(this.page, 2);
  }
}

// Polls the game's dump until `holds(dump)`; returns that dump, or fails naming `what`.
export async function waitFor(page, holds, what, timeout = 5000) {
  const end = Date.now() + timeout;
  let last;
  for (;;) {
    last = await dump(page);
    if (holds(last)) return last;
    await failIfStopped(page);
    if (Date.now() > end) {
      throw new Error(`waited ${timeout} ms for ${what}; the game is in scene "${last.scene}"`);
    }
    await page.waitForTimeout(50);
  }
}

// Headless Chromium keeps every tab visible whatever is in front, so the test tells the page
// what a browser tells it when the player switches away: the document's visibility changes.
export async function setPageHidden(page, hidden) {
  await page.evaluate((h) => {
    const state = h ? "hidden" : "visible";
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => state });
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

// From the title to the clear screen, the way a player does it.
export async function playStageOne(page) {
  const finger = await Finger.on(page);
  await finger.tap(await locate(page, "Start_Btn"));
  await waitFor(page, (d) => d.scene === "stage01", "stage 1 after Continue");
  await finger.tap(await locate(page, "banana", { tag: true }));
  await waitFor(page, (d) => d.objects.Get_Popup?.shown, "the popup after buying the banana");
  await finger.tap(await locate(page, "GetClose_Btn"));
  await waitFor(page, (d) => !d.objects.Get_Popup?.shown, "the popup closed");
  await waitSteps(page, 40);
  await finger.drag(await locate(page, "item01"), await locate(page, "bba"));
  return waitFor(page, (d) => d.objects.clear?.shown, "the clear screen after giving the banana", 10000);
}

// Buys the goods in order on the floor showing, then uses each from its slot in the same order,
// and waits for the clear screen.
export async function winFloorWith(page, goods) {
  const finger = await Finger.on(page);
  for (const good of goods) {
    await finger.tap(await locate(page, good, { tag: true }));
    await waitFor(page, (d) => d.objects.Get_Popup?.shown, `the popup after buying the ${good}`);
    await finger.tap(await locate(page, "GetClose_Btn"));
    await waitFor(page, (d) => !d.objects.Get_Popup?.shown, "the popup closed");
    await waitSteps(page, 40);
  }
  for (let slot = 1; slot <= goods.length; ++slot) {
    await finger.drag(await locate(page, `item0${slot}`), await locate(page, "bba"));
    await waitSteps(page, 5);
  }
  await waitFor(page, (d) => d.objects.clear?.shown, `the clear screen after ${goods}`, 10000);
  return closeAnyAdvert(page);
}

// The clear may show a full-screen house advert (one in three): close it as a player would.
export async function closeAnyAdvert(page) {
  const finger = await Finger.on(page);
  await waitSteps(page, 5);
  let d = await dump(page);
  if (d.ads?.showing) {
    await waitSteps(page, 70);  // it can be closed after a second
    await finger.tap(await locate(page, "Ad_Close"));
    d = await waitFor(page, (x) => !x.ads?.showing, "the advert closed");
  }
  return d;
}

