// Figures of the web build (docs/web.md): what the page transfers, gzip-compressed, split into
// code and assets; the time from navigation to the title's first interactive frame (median of
// cold loads); and what a frame of stage 1 costs the game while it is played.
// Usage: node tests/web/bench.mjs [--loads N]   (GOINGUP_SITE picks the site; default build/web/site)
import { serve } from "../../tools/web/serve.mjs";
import { chromium } from "playwright-core";
import { PHONE, chromiumPath, openGame, playStageOne, siteDir, waitSteps } from "./support.mjs";

const args = process.argv.slice(2);
const loads = Number(args[args.indexOf("--loads") + 1]) || 9;

const CODE = /\.(html|js|wasm)$/;
const kb = (bytes) => (bytes / 1024).toFixed(1) + " KiB";
const ms = (v) => v.toFixed(1) + " ms";
const median = (values) => {
  const s = [...values].sort((a, b) => a - b);
  return s.length % 2 ? s[s.length >> 1] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

const sent = []; // [path, bytes on the wire (body, compressed), compressed?]
const site = await serve(siteDir(), {
  log: (line) => {
    const m = /^200 (\S+) (\d+) bytes( \(gzip\))?/.exec(line);
    if (m) sent.push([m[1], Number(m[2]), !!m[3]]);
  },
});
const launchArgs = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
  "--disable-component-update", "--disable-sync"];
if (process.getuid?.() === 0) launchArgs.push("--no-sandbox");
const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args: launchArgs });

try {
  // Transfer: one cold load, everything the page asks for until the title takes input.
  {
    const context = await browser.newContext(PHONE);
    sent.length = 0;
    const { page } = await openGame(context, site.url);
    await page.waitForTimeout(1500); // the other scenes' pictures come from the pack: no requests
    let code = 0, assets = 0;
    console.log("Transfer of one load (bodies as sent, gzip where the server compresses):");
    for (const [path, bytes, gz] of sent) {
      const isCode = CODE.test(path);
      if (isCode) code += bytes;
      else assets += bytes;
      console.log(`  ${path.padEnd(22)} ${kb(bytes).padStart(10)}  ${isCode ? "code" : "assets"}${gz ? "" : " (stored)"}`);
    }
    console.log(`  code ${kb(code)}, assets ${kb(assets)}, total ${kb(code + assets)} in ${sent.length} requests`);
    await context.close();
  }

  // Load time: a new context (empty cache) per load.
  {
    const times = [];
    for (let i = 0; i < loads; ++i) {
      const context = await browser.newContext(PHONE);
      const { page } = await openGame(context, site.url);
      times.push(await page.evaluate(() => window.goingup.timings().interactive));
      await context.close();
    }
    const sorted = [...times].sort((a, b) => a - b);
    console.log(`Navigation to the title's first interactive frame, ${loads} cold loads:`);
    console.log(`  median ${ms(median(times))}, fastest ${ms(sorted[0])}, slowest ${ms(sorted[sorted.length - 1])}`);
  }

  // Frame time: stage 1 played from the title to the clear screen.
  {
    const context = await browser.newContext(PHONE);
    const { page } = await openGame(context, site.url);
    await waitSteps(page, 30);
    await page.evaluate(() => window.goingup.resetFrameStats());
    const rafGaps = page.evaluate(
      () =>
        new Promise((done) => {
          const times = [];
          const tick = (t) => {
            times.push(t);
            if (times.length < 240) requestAnimationFrame(tick);
            else done(times.slice(1).map((v, i) => v - times[i]));
          };
          requestAnimationFrame(tick);
        }),
    );
    await playStageOne(page);
    const stats = await page.evaluate(() => window.goingup.frameStats());
    const gaps = await rafGaps;
    console.log(`Stage 1 played to the clear, ${stats.frames} frames (headless, software canvas, 3x pixels):`);
    console.log(`  game work per frame (steps + paint): median ${ms(stats.total.median)}, p95 ${ms(stats.total.p95)}, max ${ms(stats.total.max)}`);
    console.log(`  of which painting: median ${ms(stats.paint.median)}, p95 ${ms(stats.paint.p95)}, max ${ms(stats.paint.max)}`);
    console.log(`  time between animation frames: median ${ms(median(gaps))}`);
    await context.close();
  }
} finally {
  await browser.close();
  await site.close();
}
