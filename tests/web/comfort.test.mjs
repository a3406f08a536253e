// The phone page's comforts: a buzz for a purchase where the browser can buzz, the back gesture
// pausing a floor instead of leaving, a card that asks to turn the phone upright (and rests the
// game), bars in the scene's own backdrop colour, less motion where the system asks for it, and
// a page that says its language and what the canvas shows.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { Finger, PHONE, dump, locate, openGame, startBrowser, waitFor, waitReady, waitSteps } from "./support.mjs";
import { screenPixel } from "./pictures.mjs";

let session;
before(async () => {
  session = await startBrowser();
});
after(async () => {
  await session?.close();
});

const state = (page) => page.evaluate(() => window.goingup.state());
const shown = (page, name) => page.evaluate((n) => window.goingup.locate(n) !== null, name);

// A browser whose navigator.vibrate is the test's own, counting the buzzes.
function stubVibration() {
  window.buzzes = [];
  Object.defineProperty(Navigator.prototype, "vibrate", {
    configurable: true,
    value: (ms) => {
      window.buzzes.push(ms);
      return true;
    },
  });
}
function withoutVibration() {
  delete Navigator.prototype.vibrate;
}

async function openPause(page, finger) {
  await finger.tap(await locate(page, "Pause_Btn"));
  await waitFor(page, (d) => d.objects.Pause_Popup?.shown, "the pause popup");
}

describe("the phone page", () => {
  test("buzzes for a purchase where the browser offers vibration, and hides the switch elsewhere", async () => {
    const cases = [
      { why: "a phone's browser that can buzz", init: stubVibration, switchShown: true },
      { why: "a browser without navigator.vibrate", init: withoutVibration, switchShown: false },
    ];
    for (const c of cases) {
      const context = await session.browser.newContext(PHONE);
      try {
        const { page, errors } = await openGame(context, session.url, { init: c.init });
        const finger = await Finger.on(page);
        await finger.tap(await locate(page, "Start_Btn"));
        await waitFor(page, (d) => d.scene === "stage01", "stage 1 after Continue");
        await openPause(page, finger);
        assert.equal(await shown(page, "Vibration_Toggle"), c.switchShown, `${c.why}: the vibration switch`);
        await finger.tap(await locate(page, "Resume_Btn"));
        await finger.tap(await locate(page, "banana", { tag: true }));
        await waitFor(page, (d) => d.objects.Get_Popup?.shown, "the purchase popup");
        if (c.switchShown) {
          const buzzes = await page.evaluate(() => window.buzzes);
          assert.equal(buzzes.length, 1, `${c.why}: one buzz for the purchase, got ${buzzes}`);
          assert.ok(buzzes[0] > 0 && buzzes[0] <= 50, `${c.why}: a short one, got ${buzzes[0]} ms`);
        }
        assert.deepEqual(errors, [], `${c.why}: no errors on the page`);
      } finally {
        await context.close();
      }
    }
  });

  test("the back gesture pauses a floor and resumes it, and leaves the page from the title", async () => {
    const context = await session.browser.newContext(PHONE);
    try {
      const page = await context.newPage();
      await page.goto("about:blank");
      const errors = [];
      page.on("pageerror", (e) => errors.push(String(e)));
      await page.goto(session.url);
      await page.waitForFunction(() => window.goingup?.state().phase === "playing", null, { timeout: 20000 });
      const finger = await Finger.on(page);
      await finger.tap(await locate(page, "Start_Btn"));
      await waitFor(page, (d) => d.scene === "stage01", "stage 1 after Continue");
      await waitSteps(page, 10);
      const game = page.url();

      await page.goBack();
      const paused = await waitFor(page, (d) => d.objects.Pause_Popup?.shown, "the pause after a back");
      assert.equal(page.url(), game, "the page stays");
      await waitSteps(page, 30);
      assert.equal((await dump(page)).record.second, paused.record.second, "the countdown stands still");

      await page.goBack();
      await waitFor(page, (d) => !d.objects.Pause_Popup?.shown, "the floor again after a second back");
      assert.equal(page.url(), game, "the page still stays");
      await waitSteps(page, 30);
      assert.ok((await dump(page)).record.second < paused.record.second, "the countdown goes on");

      // Home to the title: the title does not hold the back gesture, so back leaves the game.
      await finger.tap(await locate(page, "Pause_Btn"));
      await finger.tap(await locate(page, "Quit_Btn"));
      await finger.tap(await locate(page, "QuitYes_Btn"));
      await waitFor(page, (d) => d.scene === "title", "the title after quitting");
      await waitSteps(page, 10);
      await page.goBack();
      await page.waitForURL("about:blank", { timeout: 5000 });
      assert.deepEqual(errors, [], "no errors on the page");
    } finally {
      await context.close();
    }
  });

  test("a phone turned sideways shows the turn card and rests the game; upright, it goes on", async () => {
    const cases = [
      { why: "a phone", context: PHONE, turned: { width: 844, height: 390 }, card: true },
      { why: "a desktop window", context: { viewport: PHONE.viewport }, turned: { width: 844, height: 390 }, card: false },
    ];
    for (const c of cases) {
      const context = await session.browser.newContext(c.context);
      try {
        const { page } = await openGame(context, session.url, { scene: "stage01" });
        // A press on the bar above the canvas: sound may start, nothing in the game is hit.
        if (c.context.hasTouch) {
          await (await Finger.on(page)).tap({ centerX: PHONE.viewport.width / 2, centerY: 4 });
        } else {
          await page.mouse.click(PHONE.viewport.width / 2, 4);
        }
        await waitSteps(page, 20);
        assert.equal(await page.isVisible("#turn"), false, `${c.why}: no card while upright`);

        await page.setViewportSize(c.turned);
        await page.waitForTimeout(100);
        const turnedAt = await dump(page);
        await page.waitForTimeout(1200);
        const later = await dump(page);
        const s = await state(page);
        assert.equal(await page.isVisible("#turn"), c.card, `${c.why}: the card`);
        if (c.card) {
          assert.equal(later.record.second, turnedAt.record.second, `${c.why}: the countdown rests`);
          assert.equal(s.paused, true);
          assert.equal(s.turned, true);
          assert.equal(s.audio.context, "suspended", `${c.why}: the sound rests`);
          assert.equal(await page.textContent("#turn .words"), "Turn your phone upright", "from the string table");
        } else {
          assert.ok(later.record.second < turnedAt.record.second, `${c.why}: plays on sideways`);
        }

        await page.setViewportSize(PHONE.viewport);
        const uprightAt = Date.now();
        await waitSteps(page, 30);
        const again = await dump(page);
        const real = (Date.now() - uprightAt) / 1000;
        assert.equal(await page.isVisible("#turn"), false, `${c.why}: the card goes`);
        if (c.card) {
          const fell = later.record.second - again.record.second;
          assert.ok(fell > 0 && fell <= real + 0.1, `${c.why}: on without a jump: ${fell} s in ${real} s`);
          assert.equal((await state(page)).audio.context, "running");
        }
      } finally {
        await context.close();
      }
    }
  });

  test("the loading screen spells the name in the game's own font", async () => {
    const context = await session.browser.newContext(PHONE);
    try {
      // The game's code is held back, so the loading screen stays.
      let release;
      const held = new Promise((resolve) => (release = resolve));
      await context.route(/goingup\.wasm/, async (route) => {
        await held;
        await route.continue();
      });
      const page = await context.newPage();
      await page.goto(session.url);
      await page.waitForSelector("#loading.lettered .name", { state: "visible", timeout: 20000 });
      const name = await page.evaluate(() => ({
        family: getComputedStyle(document.querySelector("#loading .name")).fontFamily,
        loaded: [...document.fonts].some((f) => f.family.replace(/"/g, "") === "GoingUp" && f.status === "loaded"),
      }));
      assert.match(name.family, /^"?GoingUp"?,/, "the game's font first");
      assert.equal(name.loaded, true, "and it is in before the name shows");
      release();
      await waitReady(page);
    } finally {
      await context.close();
    }
  });

  test("the page itself names the game, pictures it and says Loading before any script runs", async () => {
    const context = await session.browser.newContext(PHONE);
    try {
      // Every script and the font held back: what shows is the page's own HTML.
      let release;
      const held = new Promise((resolve) => (release = resolve));
      await context.route(/\.js|\.woff2/, async (route) => {
        await held;
        await route.continue();
      });
      const page = await context.newPage();
      // The module scripts hold the document's load back: the page is looked at once painted.
      await page.goto(session.url, { waitUntil: "commit" });
      await page.waitForSelector("#loading .words", { state: "visible", timeout: 20000 });
      for (const part of ["#loading .name", "#loading .picture", "#loading .bar"])
        assert.equal(await page.isVisible(part), true, `${part} shows at once`);
      const first = await page.evaluate(() => ({
        name: document.querySelector("#loading .name").textContent,
        words: document.querySelector("#loading .words").textContent,
        now: document.querySelector("#loading").getAttribute("aria-valuenow"),
      }));
      assert.equal(first.name, "Going Up");
      assert.match(first.words, /Loading…/);
      assert.equal(first.now, "0", "the bar starts empty");
      release();
      await waitReady(page);
    } finally {
      await context.close();
    }
  });

  test("the bars around the canvas take the scene's backdrop colour", async () => {
    const context = await session.browser.newContext(PHONE);
    try {
      const { page } = await openGame(context, session.url);
      const bars = () =>
        page.evaluate(() => ({
          page: getComputedStyle(document.body).backgroundColor,
          root: getComputedStyle(document.documentElement).backgroundColor,
          theme: document.querySelector('meta[name="theme-color"]').content,
        }));
      const cases = [
        { why: "the title's dusk", scene: "title", css: "rgb(52, 43, 76)", hex: "#342b4c" },
        { why: "the floors' steel, from the stage frame", scene: "stage01", css: "rgb(70, 77, 95)", hex: "#464d5f" },
      ];
      const finger = await Finger.on(page);
      // The loading screen fades out over the first frames: the bars are measured once it is gone.
      await page.waitForFunction(() => document.getElementById("loading").hidden);
      for (const c of cases) {
        if (c.scene === "stage01") {
          await finger.tap(await locate(page, "Start_Btn"));
          await waitFor(page, (d) => d.scene === "stage01", "stage 1 after Continue");
          await waitSteps(page, 2);
        }
        const got = await bars();
        assert.deepEqual(got, { page: c.css, root: c.css, theme: c.hex }, c.why);
        const rgb = c.css.match(/\d+/g).map(Number);
        const pixel = await screenPixel(page, PHONE.viewport.width / 2, 10);
        assert.ok(pixel.every((v, i) => Math.abs(v - rgb[i]) <= 2), `${c.why}: the bar shows ${pixel}`);
      }
    } finally {
      await context.close();
    }
  });

  test("a system asking for less motion gets a still page and game; the page speaks the game's language", async () => {
    const cases = [
      { why: "prefers-reduced-motion: reduce", reducedMotion: "reduce", still: true },
      { why: "no preference", reducedMotion: "no-preference", still: false },
    ];
    for (const c of cases) {
      const context = await session.browser.newContext({ ...PHONE, reducedMotion: c.reducedMotion });
      try {
        const { page, errors } = await openGame(context, session.url);
        // The Continue button pulses over 1.2 s with motion; its drawn size, sampled across it.
        const widths = new Set();
        for (let i = 0; i < 8; ++i) {
          widths.add(Math.round((await locate(page, "Start_Btn")).width * 10));
          await waitSteps(page, 9);
        }
        assert.equal(widths.size === 1, c.still, `${c.why}: the button's sizes ${[...widths]}`);
        const moving = await page.evaluate(() =>
          document.getAnimations().filter((a) => {
            const frames = a.effect?.getKeyframes?.() ?? [];
            return a.playState === "running" && frames.some((k) => k.transform !== undefined);
          }).length,
        );
        if (c.still) assert.equal(moving, 0, `${c.why}: no transform animation on the page`);
        const card = await page.evaluate(() => getComputedStyle(document.querySelector("#turn .phone")).animationName);
        assert.equal(card === "none", c.still, `${c.why}: the turn card's phone, ${card}`);
        if (c.still) {
          const said = () =>
            page.evaluate(() => [document.documentElement.lang, document.getElementById("game").getAttribute("aria-label")]);
          assert.deepEqual(await said(), ["en", "Going Up: the title screen"]);
          const finger = await Finger.on(page);
          await finger.tap(await locate(page, "Settings_Btn"));
          await finger.tap(await locate(page, "Language_Btn"));
          await waitSteps(page, 2);
          assert.deepEqual(await said(), ["ja", "Going Up：タイトル画面"], "after switching to Japanese");
        }
        assert.deepEqual(errors, [], `${c.why}: no errors on the page`);
      } finally {
        await context.close();
      }
    }
  });
});
