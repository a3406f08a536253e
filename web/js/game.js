// The game on the page: fixed 60 Hz logic steps from animation frames, the draw list painted
// once per frame, paused while the page is hidden. Exposes `window.goingup` for tests and bug
// reports.
import { FixedStepClock } from "./clock.js";
import { Painter } from "./painter.js";
import { PointerQueue, listenForPointer } from "./pointer.js";
import { Sound } from "./sound.js";
import { Sprites } from "./sprites.js";
import { ProgressStorage } from "./storage.js";
import { View } from "./view.js";

const FRAME_SAMPLES = 600;

export class Game {
  constructor(canvas, site) {
    this.canvas = canvas;
    this.site = site;
    this.sound = new Sound();
    this.storage = new ProgressStorage(document.getElementById("notice"));
    this.sprites = new Sprites(site.assets);
    this.view = new View(canvas, () => this.paint());
    this.pointer = new PointerQueue();
    this.clock = new FixedStepClock();
    this.painter = null;
    this.strings = [];
    this.phase = "loading"; // then "playing", or "stopped" after a fault
    this.hidden = document.visibilityState === "hidden";
    this.last = null;
    this.frameCosts = [];
    this.steps = 0;
    this.bridge = {
      strings: this.strings,
      storage: this.storage,
      sound: this.sound,
      assetBytes: null,
      openUrl: (url) => openStorePage(url),
    };
  }

  run(Module, scene, onShown) {
    this.Module = Module;
    this.sprites.setBytes(this.bridge.assetBytes);
    this.painter = new Painter(this.canvas, this.sprites, this.strings, this.site.font ? "GoingUp" : null);
    this.onShown = onShown;
    this.storage.probe();
    listenForPointer(document, this.view, this.pointer, () => this.sound.unlock());
    document.addEventListener("visibilitychange", () => this.setHidden(document.visibilityState === "hidden"));
    window.addEventListener("pagehide", () => this.setHidden(true));
    window.addEventListener("pageshow", () => this.setHidden(document.visibilityState === "hidden"));
    // A phone may freeze a page in the background and wake it later.
    document.addEventListener("freeze", () => this.setHidden(true));
    document.addEventListener("resume", () => this.setHidden(document.visibilityState === "hidden"));
    installHooks(this);
    const started = Module.ccall("gu_web_start", "number", ["string"], [scene]);
    if (!started) return this.stop(Module.UTF8ToString(Module._gu_web_error()));
    requestAnimationFrame((t) => this.frame(t));
  }

  frame(now) {
    if (this.phase === "stopped") return;
    requestAnimationFrame((t) => this.frame(t));
    if (this.hidden) return;
    if (this.phase === "loading") {
      // The title shows once its pictures are ready; the game's time starts then.
      if (!this.paint()) return;
      this.phase = "playing";
      this.pointer.clear();
      this.last = now;
      this.shown();
      return;
    }
    const begin = performance.now();
    const elapsed = this.last === null ? FixedStepClock.STEP : (now - this.last) / 1000;
    this.last = now;
    const due = this.clock.advance(elapsed);
    for (let i = 0; i < due; ++i) {
      const p = this.pointer.next();
      if (!this.Module._gu_web_step(p.held, p.wentDown, p.wentUp, p.x, p.y)) {
        return this.stop(this.Module.UTF8ToString(this.Module._gu_web_error()));
      }
      ++this.steps;
    }
    if (due > 0) {
      const painting = performance.now();
      this.paint();
      const end = performance.now();
      this.frameCosts.push({ total: end - begin, paint: end - painting });
      if (this.frameCosts.length > FRAME_SAMPLES) this.frameCosts.shift();
    }
  }

  // Paints the last step's draw list; false while a picture or the font is still on its way.
  paint() {
    if (!this.painter) return false;
    const at = this.Module._gu_web_drawing();
    return this.painter.paint(this.Module.HEAPF32, at >> 2, this.view);
  }

  setHidden(hidden) {
    if (hidden === this.hidden) return;
    this.hidden = hidden;
    this.pointer.clear();
    if (hidden) {
      this.sound.pageHidden();
    } else {
      // Back from hiding: the time away never reaches the game.
      this.clock.reset();
      this.last = null;
      this.sound.pageShown();
    }
  }

  shown() {
    this.interactiveAt = performance.now();
    performance.mark("goingup:interactive");
    document.getElementById("loading").classList.add("done");
    setTimeout(() => (document.getElementById("loading").hidden = true), 200);
    if (this.onShown) this.onShown();
    this.resolveReady();
    // The other scenes' pictures get ready while the player looks at the title.
    const idle = window.requestIdleCallback || ((f) => setTimeout(f, 50));
    idle(() => this.sprites.prepareAll());
  }

  stop(why) {
    this.phase = "stopped";
    this.failure = why;
    this.sound.pageHidden();
    const box = document.getElementById("failure");
    box.querySelector(".why").textContent = why;
    box.hidden = false;
    document.getElementById("loading").hidden = true;
    console.error("goingup: " + why);
    if (this.rejectReady) this.rejectReady(new Error(why));
  }
}

// The store page opens in a new tab that gets no handle on the game's page.
function openStorePage(url) {
  if (!/^https:\/\//.test(url)) return;
  window.open(url, "_blank", "noopener,noreferrer");
}

function median(sorted) {
  if (!sorted.length) return 0;
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

function installHooks(game) {
  const Module = game.Module;
  const ready = new Promise((resolve, reject) => {
    game.resolveReady = resolve;
    game.rejectReady = reject;
  });
  const locate = (key, byTag) => {
    const at = Module.ccall("gu_web_locate", "number", ["string", "number"], [key, byTag ? 1 : 0]);
    if (!at) return null;
    const f = Module.HEAPF32.subarray(at >> 2, (at >> 2) + 4);
    return game.view.canvasRectToPage(f[0], f[1], f[2], f[3]);
  };
  window.goingup = {
    ready,
    dump: () => JSON.parse(Module.UTF8ToString(Module._gu_web_dump())),
    locate: (name) => locate(String(name), false),
    locateTag: (tag) => locate(String(tag), true),
    state: () => ({
      phase: game.phase,
      paused: game.hidden,
      steps: game.steps,
      audio: game.sound.state(),
      storageRefused: game.storage.refused,
      failure: game.failure ?? null,
    }),
    timings: () => ({ interactive: game.interactiveAt ?? null }),
    // What the game's own work costs per frame (logic steps and painting), in milliseconds.
    frameStats: () => {
      const pick = (key) => game.frameCosts.map((c) => c[key]).sort((a, b) => a - b);
      const stats = (sorted) => ({
        median: median(sorted),
        p95: sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * 0.95))] : 0,
        max: sorted.length ? sorted[sorted.length - 1] : 0,
      });
      return { frames: game.frameCosts.length, total: stats(pick("total")), paint: stats(pick("paint")) };
    },
    resetFrameStats: () => (game.frameCosts.length = 0),
  };
}
