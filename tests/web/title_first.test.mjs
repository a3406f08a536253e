// The title comes first and alone: the page shows and plays the title from the title's part of
// the asset pack and the font's first face, with the rest of the pack held back on the way; a
// floor asked for meanwhile waits on the loading screen and plays once the rest is in.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { Finger, PHONE, dump, locate, openGame, startBrowser, waitFor, waitSteps } from "./support.mjs";

let session;
before(async () => {
  session = await startBrowser();
});
after(async () => {
  await session?.close();
});

// The sizes of what the title draws, by object name: a picture whose file the title's part
// lacked would have no size.
async function drawnSizes(page) {
  const names = Object.entries((await dump(page)).objects)
    .filter(([, o]) => o.shown)
    .map(([name]) => name);
  const sizes = {};
  for (const name of names) {
    const rect = await page.evaluate((n) => window.goingup.locate(n), name);
    if (rect) sizes[name] = [Math.round(rect.width), Math.round(rect.height)];
  }
  return sizes;
}

// A context whose requests for the rest of the pack wait until `release()`.
async function holdingTheRest() {
  const context = await session.browser.newContext(PHONE);
  let release;
  const released = new Promise((resolve) => (release = resolve));
  const asked = [];
  await context.route(/rest\.pack/, async (route) => {
    asked.push(route.request().url());
    await released;
    await route.continue();
  });
  const warnings = [];
  context.on("console", (m) => {
    if (m.type() === "warning" || m.type() === "error") warnings.push(m.text());
  });
  return { context, release, asked, warnings };
}

describe("the title first", () => {
  test("the title shows and is played from its own part, as it is with the whole pack", async () => {
    const whole = await session.browser.newContext(PHONE);
    const held = await holdingTheRest();
    try {
      const { page: full } = await openGame(whole, session.url);
      await waitSteps(full, 10);
      const expected = await drawnSizes(full);

      const { page, errors } = await openGame(held.context, session.url);
      assert.equal((await dump(page)).scene, "title");
      await waitSteps(page, 10);
      // Within what the title's pulsing animations change between two moments.
      const sizes = await drawnSizes(page);
      assert.deepEqual(Object.keys(sizes).sort(), Object.keys(expected).sort(), "the same objects drawn");
      for (const [name, [w, h]] of Object.entries(expected)) {
        const [gw, gh] = sizes[name];
        const near = (a, b) => Math.abs(a - b) <= Math.max(2, 0.15 * b);
        assert.ok(near(gw, w) && near(gh, h), `${name} drawn ${gw}x${gh}, with the whole pack ${w}x${h}`);
      }
      // The title's popups come from its part too.
      const finger = await Finger.on(page);
      await finger.tap(await locate(page, "Settings_Btn"));
      await waitFor(page, (d) => d.objects.Language_Btn?.shown, "the settings popup");
      await waitSteps(page, 10);
      // Asked for by the page (and by the offline cache's worker), and held back.
      assert.ok(held.asked.length >= 1, "the rest of the pack is on its way");
      assert.deepEqual(errors, []);
      assert.deepEqual(held.warnings, [], "nothing missing on the title");
    } finally {
      held.release();
      await whole.close();
      await held.context.close();
    }
  });

  test("a floor asked for before the rest of the pack is in waits on the loading screen", async () => {
    const held = await holdingTheRest();
    try {
      const { page, errors } = await openGame(held.context, session.url);
      const finger = await Finger.on(page);
      const start = await locate(page, "Start_Btn");
      await finger.touch("touchStart", [{ x: start.centerX, y: start.centerY }]);
      await waitSteps(page, 2);
      await finger.touch("touchEnd", []);
      // (The loading screen of the start itself fades out for a moment after the title shows.)
      await page.waitForFunction(() => {
        const loading = document.getElementById("loading");
        return window.goingup.state().paused && !loading.hidden && !loading.classList.contains("done");
      });
      const resting = await page.evaluate(() => window.goingup.state());
      await page.waitForTimeout(300);
      const still = await page.evaluate(() => window.goingup.state());
      assert.equal(still.steps, resting.steps, "the game rests while it waits");
      assert.equal((await dump(page)).scene, "title", "the floor is not begun without its files");

      held.release();
      await waitFor(page, (d) => d.scene === "stage01", "floor 1 once the rest is in");
      assert.ok(await page.evaluate(() => document.getElementById("loading").hidden), "the loading screen goes");
      await waitSteps(page, 30);
      assert.ok(await locate(page, "banana", { tag: true }), "the floor's pictures are drawn");
      assert.deepEqual(errors, []);
      assert.deepEqual(held.warnings, []);
    } finally {
      held.release();
      await held.context.close();
    }
  });
});
