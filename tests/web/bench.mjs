// Figures of the web build (docs/web.md): what the page transfers, gzip-compressed, split into
// code and assets; the time from navigation to the title's first interactive frame (median of
// cold loads), on this machine and on a simulated low-end phone (Chromium's DevTools protocol:
// CPU 4x slower, 1.6 Mbps down, 750 kbps up, 150 ms latency, no cache); what a frame of stage 1
// costs the game while it is played; and the page's requestAnimationFrame gaps in that play
// and at the change from the title to stage 1.
// Usage: node tests/web/bench.mjs [--loads N] [--phone-loads N]   (GOINGUP_SITE picks the
// site; default build/web/site)
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import { serve } from "../../tools/web/serve.mjs";
import { chromium } from "playwright-core";
import { PHONE, chromiumPath, openGame, playStageOne, siteDir, waitReady, waitSteps } from "./support.mjs";

const args = process.argv.slice(2);
const loads = Number(args[args.indexOf("--loads") + 1]) || 9;
const phoneLoads = Number(args[args.indexOf("--phone-loads") + 1]) || 7;
// A low-end phone on a slow mobile network, as Chromium's DevTools simulate one.
const LOW_END = { cpuSlowdown: 4, downBytesPerSecond: 1.6e6 / 8, upBytesPerSecond: 750e3 / 8, latencyMs: 150 };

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
    const m = /^200 (\S+) (\d+) bytes( \((?:gzip|br)\))?/.exec(line);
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
    console.log("Transfer of one load (bodies as sent: Brotli where the build made a copy, else gzip):");
    for (const [path, bytes, gz] of sent) {
      const isCode = CODE.test(path);
      if (isCode) code += bytes;
      else assets += bytes;
      console.log(`  ${path.padEnd(22)} ${kb(bytes).padStart(10)}  ${isCode ? "code" : "assets"}${gz ? "" : " (stored)"}`);
    }
    console.log(`  code ${kb(code)}, assets ${kb(assets)}, total ${kb(code + assets)} in ${sent.length} requests`);
    // What a host without the Brotli files would send (the server's own gzip).
    let gzip = 0;
    for (const [path, bytes, compressed] of sent) {
      const file = join(siteDir(), path);
      gzip += compressed ? gzipSync(readFileSync(file), { level: 9 }).length : bytes;
    }
    console.log(`  gzip only: total ${kb(gzip)}`);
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

  // Load time on a simulated low-end phone: a new context per load, throttled before it starts.
  {
    const times = [];
    for (let i = 0; i < phoneLoads; ++i) {
      const context = await browser.newContext(PHONE);
      const page = await context.newPage();
      const cdp = await context.newCDPSession(page);
      await cdp.send("Network.enable");
      await cdp.send("Network.setCacheDisabled", { cacheDisabled: true });
      await cdp.send("Network.emulateNetworkConditions", {
        offline: false,
        latency: LOW_END.latencyMs,
        downloadThroughput: LOW_END.downBytesPerSecond,
        uploadThroughput: LOW_END.upBytesPerSecond,
      });
      await cdp.send("Emulation.setCPUThrottlingRate", { rate: LOW_END.cpuSlowdown });
      await page.goto(site.url);
      await waitReady(page);
      times.push(await page.evaluate(() => window.goingup.timings().interactive));
      await context.close();
    }
    const sorted = [...times].sort((a, b) => a - b);
    console.log(`Low-end phone (CPU 4x slower, 1.6 Mbps down, 150 ms latency, no cache), ${phoneLoads} cold loads:`);
    console.log(`  phone median ${ms(median(times))}, fastest ${ms(sorted[0])}, slowest ${ms(sorted[sorted.length - 1])}`);
  }

  // Frame time: stage 1 played from the title to the clear screen, and the page's animation
  // frames meanwhile (a gap between two is a stretch with nothing new painted).
  {
    const context = await browser.newContext(PHONE);
    const { page } = await openGame(context, site.url);
    await waitSteps(page, 30);
    await page.evaluate(() => window.goingup.resetFrameStats());
    await page.evaluate(() => {
      window.benchFrames = [];
      const tick = (t) => {
        window.benchFrames.push(t);
        if (!window.benchFramesDone) requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
    });
    const changeStarts = await page.evaluate(() => performance.now());
    await playStageOne(page);
    const stats = await page.evaluate(() => window.goingup.frameStats());
    const frames = await page.evaluate(() => {
      window.benchFramesDone = true;
      return window.benchFrames;
    });
    const gaps = frames.slice(1).map((v, i) => v - frames[i]);
    // The change: from the tap on Start to a second after it, the rest is play.
    const atChange = gaps.filter((_, i) => frames[i + 1] >= changeStarts && frames[i] < changeStarts + 1000);
    const inPlay = gaps.filter((_, i) => frames[i] >= changeStarts + 1000);
    const longest = (values) => (values.length ? Math.max(...values) : 0);
    console.log(`Stage 1 played to the clear, ${stats.frames} frames (headless, software canvas, 3x pixels):`);
    console.log(`  game work per frame (steps + paint): median ${ms(stats.total.median)}, p95 ${ms(stats.total.p95)}, max ${ms(stats.total.max)}`);
    console.log(`  of which painting: median ${ms(stats.paint.median)}, p95 ${ms(stats.paint.p95)}, max ${ms(stats.paint.max)}`);
    console.log(`  time between animation frames: median ${ms(median(gaps))}`);
    console.log(`  animation frame gaps: title -> stage 1 longest ${ms(longest(atChange))}; in play longest ${ms(longest(inPlay))}, ${inPlay.filter((g) => g > 25).length} over 25 ms of ${inPlay.length}`);
    await context.close();
  }
} finally {
  await browser.close();
  await site.close();
}
