// The portal build (portal.html) in a 907 x 510 frame of a stand-in portal page, whose stub SDK
// records every hook the game calls and answers its advert breaks: the order of the calls over a
// floor won, a floor lost and a coin video (its coins only when the break says it was watched),
// and no house advert anywhere. Run beside the other browser tests (tools/web/browser_tests.sh).
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { dump, locate, startBrowser, waitFor, waitSteps } from "./support.mjs";

const FRAME = { width: 907, height: 510 };

// The portal's SDK as the game's frame sees it: every call recorded; a break is over after a
// moment, a rewarded one watched as `window.portalWatches` says.
function stubSdk() {
  if (!location.pathname.endsWith("/portal.html")) return;
  const calls = [];
  window.portalCalls = calls;
  window.portalWatches = true;
  const later = (value) => new Promise((done) => setTimeout(() => done(value), 150));
  window.goingupPortalSdk = {
    loadingFinished: () => calls.push("loadingFinished"),
    gameplayStart: () => calls.push("gameplayStart"),
    gameplayStop: () => calls.push("gameplayStop"),
    adBreak: () => {
      calls.push("adBreak");
      return later(undefined).then(() => calls.push("adBreakOver"));
    },
    rewardedBreak: () => {
      calls.push("rewardedBreak");
      const watched = window.portalWatches;
      return later(watched).then((w) => (calls.push(w ? "rewardedWatched" : "rewardedSkipped"), w));
    },
    listen: (host) => {
      window.portalHost = host;
      calls.push("listen");
    },
  };
}

let session;
before(async () => {
  session = await startBrowser();
});
after(async () => {
  await session?.close();
});

// The stand-in portal page: the game's portal page in a frame at the page's top left.
async function openPortal(scene) {
  const context = await session.browser.newContext({ viewport: FRAME });
  await context.addInitScript(stubSdk);
  const host = `${session.url}portal-host.html`;
  const game = `${session.url}portal.html${scene ? `?scene=${scene}` : ""}`;
  await context.route(host, (route) =>
    route.fulfill({
      contentType: "text/html",
      body: `<!doctype html><body style="margin:0"><iframe src="${game}" width="${FRAME.width}"
        height="${FRAME.height}" style="border:0;display:block"></iframe></body>`,
    }),
  );
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  await page.goto(host);
  const frame = page.frames().find((f) => f.url().includes("portal.html"));
  await frame.waitForFunction(() => window.goingup && window.goingup.state().phase !== "loading", null, {
    timeout: 20000,
  });
  const calls = () => frame.evaluate(() => window.portalCalls.slice());
  // A mouse press and release at an object, as a portal's desktop players play.
  const tap = async (name, tag = false) => {
    const at = await locate(frame, name, { tag });
    await page.mouse.move(at.centerX, at.centerY);
    await page.mouse.down();
    await waitSteps(frame, 2);
    await page.mouse.up();
    await waitSteps(frame, 2);
  };
  const drag = async (from, to) => {
    const a = await locate(frame, from);
    const b = await locate(frame, to);
    await page.mouse.move(a.centerX, a.centerY);
    await page.mouse.down();
    await waitSteps(frame, 2);
    await page.mouse.move(b.centerX, b.centerY, { steps: 12 });
    await waitSteps(frame, 2);
    await page.mouse.up();
    await waitSteps(frame, 2);
  };
  return { context, page, frame, calls, tap, drag, errors };
}

const noHouseAdverts = (d) => {
  assert.equal(d.ads?.portal, true, "the portal's breaks stand in for the adverts");
  assert.equal(d.ads?.banners, undefined, "no banner of ours");
};

describe("the portal build", () => {
  test("in a 907 x 510 frame every screen's smallest text is at least 11 CSS pixels", async () => {
    const scenes = ["title", "select", "gameover", "ending"];
    for (let floor = 1; floor <= 20; ++floor) scenes.push(`stage${String(floor).padStart(2, "0")}`);
    const withText = [];
    for (const scene of scenes) {
      const p = await openPortal(scene);
      try {
        await waitFor(p.frame, (d) => d.scene === scene, scene);
        // The ending's words come in over its slideshow: look at it when its first caption is up.
        await waitSteps(p.frame, scene === "ending" ? 150 : 10);
        const smallest = await p.frame.evaluate(() => window.goingup.smallestText());
        if (smallest.canvasPx === 0) continue;  // floor 20 shows no words at its start
        withText.push(scene);
        assert.ok(smallest.cssPx >= 11, `${scene}: a ${smallest.canvasPx} px text is ${smallest.cssPx} CSS px`);
      } finally {
        await p.context.close();
      }
    }
    assert.ok(withText.includes("title") && withText.length >= scenes.length - 2, withText.join());
  });


  test("a floor won: loading finished, gameplay from the floor's start to its clear", async () => {
    const p = await openPortal();
    try {
      assert.deepEqual(await p.calls(), ["listen", "loadingFinished"]);
      await p.tap("Start_Btn");
      await waitFor(p.frame, (d) => d.scene === "stage01", "floor 1");
      await p.tap("banana", true);
      await waitFor(p.frame, (d) => d.objects.Get_Popup?.shown, "the popup after buying the banana");
      await p.tap("GetClose_Btn");
      await waitSteps(p.frame, 40);
      await p.drag("item01", "bba");
      const cleared = await waitFor(p.frame, (d) => d.objects.clear?.shown, "the clear", 10000);
      noHouseAdverts(cleared);
      await waitSteps(p.frame, 30);
      const calls = await p.calls();
      assert.deepEqual(calls.slice(0, 4), ["listen", "loadingFinished", "gameplayStart", "gameplayStop"]);
      // The clear's interstitial is one draw in three: a break after the stop, or none.
      assert.ok(["", "adBreak,adBreakOver"].includes(calls.slice(4).join()), calls.join());
      assert.deepEqual(p.errors, []);
    } finally {
      await p.context.close();
    }
  });

  test("a floor lost: gameplay stops at the game over, then an ad break while the game waits", async () => {
    const p = await openPortal("stage01");
    try {
      await waitFor(p.frame, (d) => d.scene === "stage01", "floor 1");
      await p.frame.evaluate(() => window.goingup.set("second", "0.5"));
      await waitFor(p.frame, (d) => d.scene === "gameover", "the game over", 10000);
      const during = await waitFor(p.frame, (d) => d.ads?.break, "the game over's break", 5000);
      noHouseAdverts(during);
      await p.frame.waitForFunction(() => window.portalCalls.includes("adBreakOver"), null, { timeout: 5000 });
      await waitFor(p.frame, (d) => !d.ads?.break, "the break over");
      assert.deepEqual(await p.calls(), ["listen", "loadingFinished", "gameplayStart", "gameplayStop", "adBreak", "adBreakOver"]);
      assert.deepEqual(p.errors, []);
    } finally {
      await p.context.close();
    }
  });

  test("a coin video: coins only for a break watched to its end; the host's pause rests the game", async () => {
    const p = await openPortal("stage01");
    try {
      await waitFor(p.frame, (d) => d.scene === "stage01", "floor 1");
      const coins = async () => (await dump(p.frame)).record.all_money;
      const before = await coins();
      await p.frame.evaluate(() => (window.portalWatches = false));
      await p.tap("Coin_Btn");
      await p.frame.waitForFunction(() => window.portalCalls.includes("rewardedSkipped"), null, { timeout: 5000 });
      await waitFor(p.frame, (d) => !d.ads?.break, "the break over");
      await waitSteps(p.frame, 10);
      assert.equal(await coins(), before, "no coins for a video skipped");

      await p.frame.evaluate(() => (window.portalWatches = true));
      await p.tap("Coin_Btn");
      await waitFor(p.frame, (d) => d.record.all_money > before, "the coins of a video watched", 5000);
      const calls = await p.calls();
      assert.deepEqual(calls.slice(0, 3), ["listen", "loadingFinished", "gameplayStart"]);
      // Each break stops the gameplay and starts it again when it is over.
      assert.deepEqual(calls.slice(3, 7), ["gameplayStop", "rewardedBreak", "rewardedSkipped", "gameplayStart"]);
      assert.deepEqual(calls.slice(7, 10), ["gameplayStop", "rewardedBreak", "rewardedWatched"]);

      await p.frame.evaluate(() => window.portalHost.pause(true));
      const steps = (await p.frame.evaluate(() => window.goingup.state())).steps;
      await p.page.waitForTimeout(300);
      assert.equal((await p.frame.evaluate(() => window.goingup.state())).steps, steps, "paused by the host");
      await p.frame.evaluate(() => window.portalHost.pause(false));
      await waitSteps(p.frame, 5);
      assert.deepEqual(p.errors, []);
    } finally {
      await p.context.close();
    }
  });
});
