// The web build in headless Chromium on a phone-sized touch screen: the title, stage 1 played to
// the clear with a finger, progress across a reload, the browser's language, a browser that
// refuses storage, and the pause while the page is hidden.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import {
  Finger,
  closeAnyAdvert,
  PHONE,
  dump,
  locate,
  openGame,
  playStageOne,
  setPageHidden,
  startBrowser,
  waitFor,
  waitReady,
  waitSteps,
  winFloorWith,
} from "./support.mjs";
import { canvasPixels, compareWithDesktop, summarise } from "./pictures.mjs";

let session;
before(async () => {
  session = await startBrowser();
});
after(async () => {
  await session?.close();
});

describe("the web build", () => {
  test("shows the title on a phone, drawn as the desktop draws it", async () => {
    const context = await session.browser.newContext(PHONE);
    try {
      const fetched = [];
      context.on("request", (r) => fetched.push(r.url()));
      const { page, errors } = await openGame(context, session.url);
      assert.equal((await dump(page)).scene, "title");
      const elsewhere = fetched.filter((u) => !u.startsWith(session.url) && !u.startsWith("blob:"));
      assert.deepEqual(elsewhere, [], "everything comes from the game's own folder");
      const pixels = await canvasPixels(page);
      const look = summarise(pixels);
      assert.ok(look.colours > 200, `a drawn title has many colours, got ${look.colours}`);
      assert.ok(look.spread > 0.3, `and is not one flat colour, got a spread of ${look.spread}`);

      // The canvas fills the phone's width, with bars above and below in the bar colour.
      const box = await page.evaluate(() => document.getElementById("game").getBoundingClientRect().toJSON());
      assert.equal(Math.round(box.width), PHONE.viewport.width, "canvas width in CSS pixels");
      assert.ok(Math.abs(box.height - (box.width * 16) / 9) < 1, `9:16 canvas, got ${box.width}x${box.height}`);
      assert.ok(Math.abs(box.top - (PHONE.viewport.height - box.height) / 2) < 1, "centred");
      const canvas = await page.evaluate(() => [document.getElementById("game").width, document.getElementById("game").height]);
      assert.deepEqual(canvas, [PHONE.viewport.width * 3, Math.round(box.height * 3)], "one canvas pixel per device pixel");

      const start = await locate(page, "Start_Btn");
      assert.ok(start.width > 60 && start.height > 30, `the Continue button has a size: ${JSON.stringify(start)}`);
      assert.ok(start.y > box.top && start.y + start.height < box.bottom, "and lies on the canvas");

      const desktop = await compareWithDesktop(page, pixels);
      if (desktop.skipped) {
        console.log(`desktop comparison skipped: ${desktop.skipped}`);
      } else {
        // Measured: 0.007 (the two font rasterisers and SVG renderers differ at the edges).
        assert.ok(desktop.difference < 0.03, `web and desktop titles differ by ${desktop.difference}`);
      }
      assert.deepEqual(errors, [], "no errors on the page");
    } finally {
      await context.close();
    }
  });

  test("paints the game-over screen's one-colour dim as a rectangle that looks like the desktop's", async () => {
    const context = await session.browser.newContext(PHONE);
    try {
      const { page, errors } = await openGame(context, session.url, { scene: "gameover" });
      await waitSteps(page, 30);
      const painted = await page.evaluate(() => window.goingup.paintedFlat());
      assert.ok(painted.includes("sprites/ui/dim.svg"), `the dim is painted, not rasterised: ${painted}`);
      const desktop = await compareWithDesktop(page, await canvasPixels(page), "gameover");
      if (desktop.skipped) {
        console.log(`desktop comparison skipped: ${desktop.skipped}`);
      } else {
        console.log(`web and desktop game-over screens differ by ${desktop.difference}`);
        assert.ok(desktop.difference < 0.03, `web and desktop game-over screens differ by ${desktop.difference}`);
      }
      assert.deepEqual(errors, [], "no errors on the page");
    } finally {
      await context.close();
    }
  });

  test("keeps to the canvas's shape when the phone is turned", async () => {
    const context = await session.browser.newContext(PHONE);
    try {
      const { page } = await openGame(context, session.url);
      await page.setViewportSize({ width: 844, height: 390 });
      // The game rests behind the turn card (comfort.test.mjs); the canvas is laid out anyway.
      await page.waitForSelector("#turn", { state: "visible" });
      await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
      const box = await page.evaluate(() => document.getElementById("game").getBoundingClientRect().toJSON());
      assert.ok(Math.abs(box.height - 390) < 1, `fills the height, got ${box.height}`);
      assert.ok(Math.abs(box.left - (844 - box.width) / 2) < 1, `centred across, got left ${box.left}`);
      const start = await locate(page, "Start_Btn");
      assert.ok(start.centerX > box.left && start.centerX < box.right, "objects are found on the turned page");
    } finally {
      await context.close();
    }
  });

  test("stage 1 is won with taps and a drag, and the progress survives a reload", async () => {
    const context = await session.browser.newContext(PHONE);
    try {
      const { page, errors } = await openGame(context, session.url);
      const first = await dump(page);
      assert.equal(first.store.Stage ?? 0, 0, "a new browser starts without progress");
      const cleared = await playStageOne(page);
      assert.equal(cleared.store.Stage, 2, "the clear stores the next stage");
      assert.ok(cleared.store.Money > 1400, `and the coins won: ${cleared.store.Money}`);
      assert.ok(cleared.sounds.length > 0, "sounds were played");

      await page.reload();
      await waitReady(page);
      const again = await dump(page);
      assert.equal(again.scene, "title");
      assert.equal(again.store.Stage, 2, "the stage is read back after the reload");
      assert.equal(again.store.Money, cleared.store.Money, "and the coins");
      assert.equal(again.record.stage, 2, "the game starts from it");
      assert.deepEqual(errors, [], "no errors on the page");
    } finally {
      await context.close();
    }
  });

  test("floors 2, 3 and 4 are won by touch, each from the last one's Next", async () => {
    const context = await session.browser.newContext(PHONE);
    try {
      const { page, errors } = await openGame(context, session.url);
      await playStageOne(page);
      await closeAnyAdvert(page);
      const finger = await Finger.on(page);
      const floors = [
        ["stage02", ["rope"]],
        ["stage03", ["heal"]],
        ["stage04", ["wax", "mop"]],
      ];
      for (const [scene, goods] of floors) {
        await finger.tap(await locate(page, "next_btn"));
        await waitFor(page, (d) => d.scene === scene, `${scene} after Next`);
        await waitSteps(page, 20);
        const cleared = await winFloorWith(page, goods);
        assert.equal(cleared.store.Stage, Number(scene.slice(5)) + 1, `${scene} stores the next floor`);
      }
      assert.deepEqual(errors, [], "no errors on the page");
    } finally {
      await context.close();
    }
  });

  test("starts in the browser's language until the player picks one, and keeps the pick", async () => {
    // The language button switches to the other language: what it saves tells which one showed.
    for (const [locale, picked] of [["ja-JP", 0], ["en-GB", 1]]) {
      const context = await session.browser.newContext({ ...PHONE, locale });
      try {
        const { page, errors } = await openGame(context, session.url);
        assert.equal((await dump(page)).store.Language, undefined, `${locale}: nothing saved before a pick`);
        const finger = await Finger.on(page);
        await finger.tap(await locate(page, "Settings_Btn"));
        await waitFor(page, (d) => d.objects.Settings_Popup?.shown, `${locale}: the settings`);
        await finger.tap(await locate(page, "Language_Btn"));
        await waitFor(page, (d) => d.store.Language === picked, `${locale}: the other language saved`);
        await finger.tap(await locate(page, "Music_Toggle"));
        await waitFor(page, (d) => d.store.Music === 0, `${locale}: the music switched off`);
        await page.reload();
        await waitReady(page);
        const after = await dump(page);
        assert.equal(after.store.Language, picked, `${locale}: kept across a reload`);
        assert.equal(after.store.Music, 0, `${locale}: the music switch too`);
        assert.equal(
          after.objects.Music_Toggle?.sprite,
          "sprites/ui/btn_off.svg",
          `${locale}: and shown off`,
        );
        assert.deepEqual(errors, [], "no errors on the page");
      } finally {
        await context.close();
      }
    }
  });

  test("every floor runs in the page until its countdown ends it", async () => {
    const context = await session.browser.newContext(PHONE);
    try {
      for (let floor = 1; floor <= 20; ++floor) {
        const scene = `stage${String(floor).padStart(2, "0")}`;
        const { page, errors } = await openGame(context, session.url, { scene });
        await waitFor(page, (d) => d.scene === scene, `${scene} shown`);
        assert.ok(await page.evaluate(() => window.goingup.set("second", 0.5)), `${scene}: set`);
        const d = await waitFor(page, (x) => x.scene === "gameover", `${scene}: the game over`, 90000);
        assert.equal(d.record.game_over, 1, `${scene}: lost by time-out`);
        assert.deepEqual(errors, [], `${scene}: no errors on the page`);
        await page.close();
      }
    } finally {
      await context.close();
    }
  });

  test("plays stage 1 in a browser that refuses storage, with a notice", async () => {
    const context = await session.browser.newContext(PHONE);
    try {
      const refuse = () => {
        Object.defineProperty(window, "localStorage", {
          get() {
            throw new DOMException("The user denied storage", "SecurityError");
          },
        });
      };
      const { page } = await openGame(context, session.url, { init: refuse });
      const state = await page.evaluate(() => window.goingup.state());
      assert.equal(state.storageRefused, true);
      assert.equal(await page.isVisible("#notice"), true, "the player is told");
      const cleared = await playStageOne(page);
      assert.equal(cleared.store.Stage, 2, "the progress lives in the tab");
    } finally {
      await context.close();
    }
  });

  test("kept progress that cannot be read is set aside and the game starts afresh", async () => {
    const context = await session.browser.newContext(PHONE);
    try {
      const { page } = await openGame(context, session.url);
      // The last ones cross into the game whole or not at all: a NUL after a good save, lone
      // surrogates (which a careless decoder joins to the next character), over 1 MiB.
      const save = '{"Stage": 5, "End_Stage": 5, "Money": 100}';
      const cases = ["{not json", '{"Stage": "two"}', "[2, 1400]", '{"Stage": 99999999999}', '{"Stage": 2.5}',
        '{"Stage": 1e999}', '{"Money": 18446744073709551615}', '{"Money": 1, "Money": 2}',
        save + "\u0000}}garbage", '{"Mon\uD800y": 1}', '{"Stage": 2\uD800}', '{"\uDC00": 1}',
        save + " ".repeat(1 << 20)];
      for (const text of cases) {
        // What the browser keeps of the text is what must come back, unit for unit.
        const kept = await page.evaluate((t) => {
          localStorage.removeItem("goingup.progress.unreadable");
          localStorage.setItem("goingup.progress", t);
          return localStorage.getItem("goingup.progress");
        }, text);
        await page.reload();
        await waitReady(page);
        const d = await dump(page);
        assert.deepEqual(d.store, {}, `kept ${kept.slice(0, 60)}: the game starts without progress`);
        assert.ok(d.log.some((line) => /unreadable/.test(line)), `kept ${kept.slice(0, 60)}: a log line says why`);
        const aside = await page.evaluate(() => localStorage.getItem("goingup.progress.unreadable"));
        assert.ok(aside === kept, `kept ${kept.slice(0, 60)}: the unreadable text is kept aside as it was`);
        const left = await page.evaluate(() => localStorage.getItem("goingup.progress"));
        assert.equal(left, null, "and moved out of the way, so the next visit does not trip on it");
      }
    } finally {
      await context.close();
    }
  });

  test("kept values out of range are clamped or dropped, and the rest of the save is kept", async () => {
    const context = await session.browser.newContext(PHONE);
    try {
      const { page } = await openGame(context, session.url);
      const cases = [
        [{ Stage: 3, End_Stage: 3, Money: -1 }, { Stage: 3, End_Stage: 3, Money: 0 }],
        [{ Stage: 3, End_Stage: 3, Money: -2147483648 }, { Stage: 3, End_Stage: 3, Money: 0 }],
        [{ Stage: 3, End_Stage: 3, Money: 1000000000 }, { Stage: 3, End_Stage: 3, Money: 99999 }],
        [{ Stage: 3, End_Stage: 3, Money: 100000 }, { Stage: 3, End_Stage: 3, Money: 99999 }],
        [{ Stage: 4, End_Stage: 0, Money: 300 }, { Stage: 4, End_Stage: 4, Money: 300 }],
        [{ Stage: 99, End_Stage: 99, Money: 300 }, { Stage: 20, End_Stage: 20, Money: 300 }],
        [{ Stage: 2, End_Stage: 2, Money: 50, Music: 7, Sound: -1, Vibration: 2, Language: 5 },
          { Stage: 2, End_Stage: 2, Money: 50 }],
      ];
      for (const [kept, used] of cases) {
        await page.evaluate((text) => localStorage.setItem("goingup.progress", text), JSON.stringify(kept));
        await page.reload();
        await waitReady(page);
        const d = await dump(page);
        const said = JSON.stringify(kept);
        assert.deepEqual(d.store, used, `kept ${said}`);
        assert.equal(d.log.filter((line) => /out of range/.test(line)).length, 1, `kept ${said}: one line says so`);
        assert.equal(d.record.all_money, used.Money, `kept ${said}: the title shows the coins in range`);
      }
    } finally {
      await context.close();
    }
  });

  test("a floor's music, made a slice per frame, starts within half a second of the floor", async () => {
    const context = await session.browser.newContext(PHONE);
    try {
      const { page } = await openGame(context, session.url);
      const finger = await Finger.on(page);
      await finger.tap({ centerX: PHONE.viewport.width / 2, centerY: 4 }); // lets sound start
      await waitSteps(page, 10);
      assert.equal((await page.evaluate(() => window.goingup.state())).audio.music, 1, "the title's");
      await finger.tap(await locate(page, "Start_Btn"));
      await waitFor(page, (d) => d.scene === "stage01", "stage 1");
      await waitSteps(page, 30);
      const state = await page.evaluate(() => window.goingup.state());
      assert.equal(state.audio.music, 1, "the floor's piece, the title's stopped");
    } finally {
      await context.close();
    }
  });

  test("a resized picture is drawn from its old raster, then made again once, one picture a frame", async () => {
    const context = await session.browser.newContext(PHONE);
    try {
      const { page } = await openGame(context, session.url);
      const made = await page.evaluate(async () => {
        const { Rasters } = await import("./js/rasters.js");
        const svg = `<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><rect width="40" height="40" fill="#2ec4b6"/></svg>`;
        const image = new Image();
        image.src = URL.createObjectURL(new Blob([svg], { type: "image/svg+xml" })); // as the game's own
        await image.decode();
        const rasters = new Rasters();
        const log = [];
        const frame = (w) => {
          const sizes = [];
          for (const path of ["a", "b"]) {
            if (!rasters.has(path)) rasters.make(path, image, w, w);
            const c = rasters.get(path, image, w, w);
            sizes.push(c.width);
          }
          rasters.endFrame();
          log.push(sizes.join(","));
        };
        frame(40);
        for (let i = 0; i < 20; ++i) frame(80); // both grow at once and stay grown
        return log;
      });
      assert.equal(made[0], "40,40");
      assert.equal(made[1], "40,40", "drawn from the old raster while the new size is new");
      const firstRemade = made.findIndex((sizes) => sizes !== "40,40");
      assert.ok(firstRemade >= 15, `made again only once the size held: frame ${firstRemade}`);
      assert.equal(made[firstRemade], "80,40", "one picture made again in a frame");
      assert.equal(made[firstRemade + 1], "80,80", "the other the frame after");
      assert.equal(made[made.length - 1], "80,80");
    } finally {
      await context.close();
    }
  });

  test("hiding the page pauses the countdown and the sound", async () => {
    const context = await session.browser.newContext(PHONE);
    try {
      const { page } = await openGame(context, session.url, { scene: "stage01" });
      const finger = await Finger.on(page);
      // A touch on the bar above the canvas: sound may start, nothing in the game is hit.
      await finger.tap({ centerX: PHONE.viewport.width / 2, centerY: 4 });
      await waitSteps(page, 30);
      assert.equal((await page.evaluate(() => window.goingup.state())).audio.context, "running");

      await setPageHidden(page, true);
      const hidden = await dump(page);
      await page.waitForTimeout(1500);
      const later = await dump(page);
      const state = await page.evaluate(() => window.goingup.state());
      assert.equal(later.record.second, hidden.record.second, "no time passes while hidden");
      assert.equal(state.paused, true);
      assert.equal(state.audio.context, "suspended", "the sound stops");

      await setPageHidden(page, false);
      const shownAt = Date.now();
      await waitSteps(page, 30);
      const resumed = await dump(page);
      const real = (Date.now() - shownAt) / 1000;
      const fell = hidden.record.second - resumed.record.second;
      assert.ok(fell > 0, "the countdown goes on once shown again");
      assert.ok(fell <= real + 0.1, `without a jump: it fell ${fell} s in ${real} s`);
      assert.equal((await page.evaluate(() => window.goingup.state())).audio.context, "running");
    } finally {
      await context.close();
    }
  });

  test("a press on the page beside the canvas reaches nothing", async () => {
    // A wide window: the canvas in the middle, the page beside it over floor 11's stall.
    const context = await session.browser.newContext({ viewport: { width: 1600, height: 900 } });
    try {
      const { page } = await openGame(context, session.url, { scene: "stage11" });
      await waitSteps(page, 100); // her friends walk in and free the input
      await page.evaluate(() => window.goingup.set("all_money", 1500));
      const before = await dump(page);
      const box = await page.evaluate(() => {
        const r = document.querySelector("canvas").getBoundingClientRect();
        return { left: r.left, top: r.top, scale: r.width / 720 };
      });
      // Canvas (1344, 691): right of the canvas, where the stall's "man02" lies in the world.
      await page.mouse.click(box.left + 1344 * box.scale, box.top + 691 * box.scale);
      await waitSteps(page, 4);
      const after = await dump(page);
      assert.equal(after.record.all_money, before.record.all_money, "nothing bought");
      assert.equal(after.objects.Get_Popup.shown, false);
      assert.equal(after.objects.Error_Popup.shown, false, "not even a refusal");
    } finally {
      await context.close();
    }
  });

  test("opens the store page in a new tab that cannot reach the game", async (t) => {
    const context = await session.browser.newContext(PHONE);
    try {
      // The store is not on this machine: the test answers for it, so nothing leaves it.
      await context.route(/^https:\/\//, (route) => route.fulfill({ contentType: "text/html", body: "store" }));
      const { page } = await openGame(context, session.url);
      if (!(await page.evaluate(() => window.goingup.locate("Store_Btn")))) {
        t.skip("the title has no store button");
        return;
      }
      const finger = await Finger.on(page);
      const opened = context.waitForEvent("page", { timeout: 5000 });
      await finger.tap(await locate(page, "Store_Btn"));
      const store = await opened;
      await store.waitForLoadState();
      assert.match(store.url(), /^https:\/\//, "an https address");
      assert.equal(await store.evaluate(() => window.opener), null, "the store page has no handle on the game");
      const { urls } = await dump(page);
      assert.ok(urls.length > 0 && store.url().startsWith(urls.at(-1)), `opened ${store.url()}, asked ${urls}`);
    } finally {
      await context.close();
    }
  });

  test("a broken scene stops the game with its one-line error", async () => {
    const context = await session.browser.newContext(PHONE);
    try {
      const page = await context.newPage();
      await page.goto(`${session.url}?scene=no_such_scene`);
      await page.waitForFunction(() => window.goingup?.state().phase === "stopped", null, { timeout: 20000 });
      assert.equal(await page.isVisible("#failure"), true);
      assert.match(await page.textContent("#failure .why"), /assets\/scenes\/no_such_scene\.json/);
    } finally {
      await context.close();
    }
  });
});
