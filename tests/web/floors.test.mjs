// The wide floors won by touch in a phone-sized page, step for step as the headless
// walkthroughs win them: turn to the stall, buy, turn back, drag onto her or into the hall.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { Finger, PHONE, closeAnyAdvert, dump, locate, openGame, startBrowser, waitFor, waitSteps } from "./support.mjs";

// A world point of the hall as a page rectangle's centre, through the camera as it stands.
async function worldPoint(page, x, y) {
  const d = await dump(page);
  const [cx, cy] = d.objects["Main Camera"].position;
  const canvasX = 360 + (x - cx) * 128;
  const canvasY = 640 - (y - cy) * 128;
  const r = await page.evaluate(() => {
    const b = document.querySelector("canvas").getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height };
  });
  return { centerX: r.left + (canvasX / 720) * r.width, centerY: r.top + (canvasY / 1280) * r.height };
}

const turn = ["tap", "Turn_Button", 70];
const buy = (good) => ["buy", good];
const onto = (slot, name) => ["drag", `item0${slot}`, name];
const into = (slot, x, y) => ["dragTo", `item0${slot}`, x, y];

const FLOORS = [
  [8, [["tapTag", "wara02"], ["tapTag", "wara02"], ["tapTag", "wara02"], turn,
       ["tapTag", "wara"], ["tapTag", "wara"], ["tapTag", "wara"]]],
  [11, [["wait", 90], turn, buy("man01"), turn, onto(1, "bba02")]],
  [14, [turn, buy("stone"), turn, onto(1, "bba01")]],
  [6, [turn, buy("dog_food"), buy("dog_food02"), turn, onto(1, "bba"), ["wait", 120], onto(2, "bba")]],
  [9, [turn, buy("gacha"), buy("gacha"), buy("gacha"), ["tapTag", "gacha"]]],
  [15, [turn, buy("ball"), turn, onto(1, "bba")]],
  [17, [turn, buy("ito03"), buy("coin"), turn, into(1, 0, 0.5), into(2, 0, 0.5)]],
  [18, [turn, buy("small_light"), buy("gomi"), turn, onto(1, "bba02"), ["wait", 60], into(2, 0, -1.5)]],
  [19, [turn, buy("big_light"), onto(1, "et_eye")]],
];

describe("the wide floors in a phone's browser", () => {
  let session;
  before(async () => {
    session = await startBrowser();
  });
  after(async () => {
    await session?.close();
  });

  for (const [floor, steps] of FLOORS) {
    test(`floor ${floor} is won by touch`, async () => {
      const context = await session.browser.newContext(PHONE);
      try {
        const scene = `stage${String(floor).padStart(2, "0")}`;
        const { page, errors } = await openGame(context, session.url, { scene });
        await page.evaluate((n) => {
          window.goingup.set("stage", n);
          window.goingup.set("end_stage", n);
          window.goingup.set("all_money", 5000);
        }, floor);
        const finger = await Finger.on(page);
        await waitSteps(page, 150);  // the floor's goal strip has gone
        for (const [kind, a, b, c] of steps) {
          if (kind === "tap") {
            await finger.tap(await locate(page, a));
            await waitSteps(page, b);
          } else if (kind === "tapTag") {
            await finger.tap(await locate(page, a, { tag: true }));
          } else if (kind === "buy") {
            await finger.tap(await locate(page, a, { tag: true }));
            await waitFor(page, (d) => d.objects.Get_Popup?.shown, `${scene}: bought ${a}`);
            await finger.tap(await locate(page, "GetClose_Btn"));
            await waitSteps(page, 40);
          } else if (kind === "drag") {
            await finger.drag(await locate(page, a), await locate(page, b));
          } else if (kind === "dragTo") {
            await finger.drag(await locate(page, a), await worldPoint(page, b, c));
          } else if (kind === "wait") {
            await waitSteps(page, a);
          }
        }
        const cleared = await waitFor(page, (d) => d.objects.clear?.shown, `${scene}: the clear`, 30000);
        assert.equal(cleared.store.Stage, floor + 1, `${scene}: the next floor is saved`);
        await closeAnyAdvert(page);
        assert.deepEqual(errors, [], `${scene}: no errors on the page`);
      } finally {
        await context.close();
      }
    });
  }
});
