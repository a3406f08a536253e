// The game on the page: fixed 60 Hz logic steps from animation frames, the draw list painted
// once per frame, paused while the page is hidden or the phone is turned sideways. Exposes
// `window.goingup` for tests and bug reports.
import { BackGesture } from "./back.js";
import { FixedStepClock } from "./clock.js";
import { runWhenIdle } from "./idle.js";
import { Painter } from "./painter.js";
import { Portal } from "./portal.js";
import { PointerQueue, listenForPointer } from "./pointer.js";
import { Sound } from "./sound.js";
import { Sprites } from "./sprites.js";
import { ProgressStorage } from "./storage.js";
import { watchTurned, wordTheCard } from "./turned.js";
import { View } from "./view.js";

const FRAME_SAMPLES = 600;

export class Game {
  constructor(canvas, site) {
    this.canvas = canvas;
    this.site = site;
    this.sound = new Sound();
    this.storage = new ProgressStorage(document.getElementById("notice"));
    this.sprites = new Sprites(site.packs);
    this.rest = null; // [bytes, files] of the rest of the pack, once it is in
    this.view = new View(canvas, () => this.paint());
    this.pointer = new PointerQueue();
    this.clock = new FixedStepClock();
    this.painter = null;
    this.strings = [];
    this.phase = "loading"; // then "playing", or "stopped" after a fault
    // Why the game rests ("hidden", "turned"); it steps only while there is no reason.
    this.away = new Set(document.visibilityState === "hidden" ? ["hidden"] : []);
    this.last = null;
    this.frameCosts = [];
    this.steps = 0;
    this.bridge = {
      strings: this.strings,
      storage: this.storage,
      sound: this.sound,
      assetBytes: null, // [the title's part of the pack]
      openUrl: (url) => openStorePage(url),
      vibrate: vibrator(),
    };
    this.turnCard = document.getElementById("turn");
    watchTurned(this.turnCard, (turned) => this.setTurned(turned));
  }

  run(Module, scene, onShown) {
    this.Module = Module;
    this.sprites.setBytes(0, this.bridge.assetBytes[0]);
    if (this.rest) this.sprites.setBytes(1, ...this.rest);
    this.painter = new Painter(this.canvas, this.sprites, this.strings, this.site.fonts.length ? "GoingUp" : null);
    this.onShown = onShown;
    this.storage.probe();
    listenForPointer(document, this.view, this.pointer, () => this.sound.unlock());
    const hidden = (h) => this.setAway("hidden", h);
    document.addEventListener("visibilitychange", () => hidden(document.visibilityState === "hidden"));
    window.addEventListener("pagehide", () => hidden(true));
    window.addEventListener("pageshow", () => hidden(document.visibilityState === "hidden"));
    // A phone may freeze a page in the background and wake it later.
    document.addEventListener("freeze", () => hidden(true));
    document.addEventListener("resume", () => hidden(document.visibilityState === "hidden"));
    installHooks(this);
    if (this.site.portal) this.usePortal(Module);
    const started = Module.ccall("gu_web_start", "number", ["string"], [scene]);
    if (!started) return this.stop(Module.UTF8ToString(Module._gu_web_error()));
    this.back = new BackGesture(() => Module._gu_web_back());
    if (this.rest) this.prepareAhead();
    wordTheCard(this.turnCard, (key) => this.text(key));
    requestAnimationFrame((t) => this.frame(t));
  }

  frame(now) {
    if (this.phase === "stopped") return;
    requestAnimationFrame((t) => this.frame(t));
    if (this.away.size > 0) return;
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
      // The next step would change scene, and the rest of the pack is not in yet.
      if (!this.rest && this.Module._gu_web_scene_pending()) {
        this.waitForRest();
        break;
      }
    }
    if (due > 0) {
      this.Module._gu_web_end_frame();
      const painting = performance.now();
      this.paint(begin);
      const end = performance.now();
      this.frameCosts.push({ total: end - begin, paint: end - painting });
      if (this.frameCosts.length > FRAME_SAMPLES) this.frameCosts.shift();
      this.back.update(this.Module._gu_web_answers_back() !== 0);
    }
  }

  // Paints the last step's draw list; false while a picture or the font is still on its way,
  // or (given when the frame began) while new pictures are being rasterised and the last frame
  // stays up.
  paint(frameBegin = null) {
    if (!this.painter) return false;
    const at = this.Module._gu_web_drawing();
    this.view.paintBars(this.Module.HEAPF32, at >> 2);
    return this.painter.paint(this.Module.HEAPF32, at >> 2, this.view, frameBegin);
  }

  // A text of the game's string table, or "" before the game runs or without one.
  text(key) {
    if (this.phase === "stopped" || !this.Module) return "";
    return this.Module.ccall("gu_web_text", "string", ["string"], [key]);
  }

  // The portal build (portal.html): the adverts are the portal's breaks, and the host's mute and
  // pause reach the game.
  usePortal(Module) {
    this.portal = new Portal();
    this.bridge.portalBreak = (id, rewarded) =>
      this.portal.adBreak(id, rewarded, (done, watched) => Module._gu_web_break_done(done, watched ? 1 : 0));
    this.bridge.portalGameplay = (playing) => this.portal.gameplay(playing);
    this.portal.listen({ mute: (on) => this.sound.setHostMuted(on), pause: (on) => this.setAway("host", on) });
    Module._gu_web_use_portal();
  }

  setTurned(turned) {
    if (turned) wordTheCard(this.turnCard, (key) => this.text(key));
    this.setAway("turned", turned);
  }

  // The page hid or the phone turned (`away`), or came back: the game rests exactly as while
  // the page is hidden, and only once every reason is gone does it go on.
  setAway(reason, away) {
    const before = this.away.size > 0;
    if (away) this.away.add(reason);
    else this.away.delete(reason);
    const resting = this.away.size > 0;
    // A game stopped by a fault stays silent whatever the page does.
    if (resting === before || this.phase === "stopped") return;
    this.pointer.clear();
    if (resting) {
      this.sound.pageHidden();
    } else {
      // Back from hiding: the time away never reaches the game.
      this.clock.reset();
      this.last = null;
      this.sound.pageShown();
    }
  }

  // The title's part of the pack is in, most likely before the wasm module: its pictures are
  // decoded in the order the title names them while the page waits, until the game runs.
  titleArrived(buffer) {
    this.sprites.setBytes(0, new Uint8Array(buffer));
    const pictures = this.site.packs[0][1].map(([path]) => path).filter((path) => this.sprites.isPicture(path));
    runWhenIdle(pictures.map((path) => () => this.sprites.known(path) || this.sprites.prepare(path)), {
      stopped: () => !!this.Module,
    });
  }

  // The rest of the pack is in (before the game runs, or while the title is shown): the other
  // scenes can be built ahead, their pictures decoded, and a scene waiting for it goes on.
  restArrived(bytes, files) {
    this.rest = [bytes, files];
    if (!this.Module || this.phase === "stopped") return;
    this.sprites.setBytes(1, bytes, files);
    this.prepareAhead();
    if (this.phase === "playing") this.sprites.prepareAll();
    if (this.away.has("content")) {
      document.getElementById("loading").hidden = true;
      this.setAway("content", false);
    }
  }

  // How much of the rest of the pack is in (0 to 1): the loading bar while a scene waits for it.
  restProgress(fraction) {
    this.restFraction = fraction;
    if (this.away.has("content")) this.showLoading(fraction);
  }

  // A scene change asked for before the rest of the pack is in rests the game, as a hidden
  // page does, behind the loading screen until it is.
  waitForRest() {
    this.setAway("content", true);
    this.showLoading(this.restFraction || 0);
  }

  showLoading(fraction) {
    const loading = document.getElementById("loading");
    loading.classList.remove("done");
    loading.hidden = false;
    const percent = Math.round(Math.min(1, fraction) * 100);
    loading.querySelector(".fill").style.width = percent + "%";
    loading.setAttribute("aria-valuenow", String(percent));
  }

  shown() {
    this.interactiveAt = performance.now();
    performance.mark("goingup:interactive");
    document.getElementById("loading").classList.add("done");
    setTimeout(() => {
      if (!this.away.has("content")) document.getElementById("loading").hidden = true;
    }, 200);
    if (this.onShown) this.onShown();
    this.portal?.loadingFinished();
    this.resolveReady();
    // The other scenes' pictures get ready while the player looks at the title.
    if (this.rest) this.sprites.prepareAll();
  }

  // While the page is idle, each scene is built once and each sound effect rendered, one a
  // time, so that changing scene does neither in its frame. A first build runs the page's least
  // optimised code (stage 1 took 17-28 ms to build in its frame, 3 ms once built before): the
  // first floor is built while the title's pictures are still decoding, the rest later.
  prepareAhead() {
    const paths = [...this.sprites.where.keys()];
    const scenes = paths
      .filter((p) => /^scenes\/[^/]+\.json$/.test(p))
      .map((p) => p.slice(7, -5))
      .sort((a, b) => (a === "stage01" ? -1 : b === "stage01" ? 1 : a < b ? -1 : 1));
    const scene = (name) => () => this.Module.ccall("gu_web_prepare_scene", null, ["string"], [name]);
    const sound = (rel) => () => this.Module.ccall("gu_web_prepare_sound", null, ["string"], [rel]);
    // The first floor, then the sound effects (every scene plays some), then the other scenes.
    const work = [
      ...scenes.slice(0, 1).map(scene),
      ...paths.filter((p) => /^sounds\/[^/]+\.json$/.test(p)).map(sound),
      ...scenes.slice(1).map(scene),
    ];
    const stopped = () => this.phase === "stopped";
    setTimeout(() => {
      if (stopped()) return;
      work.shift()();
      runWhenIdle(work, { roomMs: 8, timeout: 1000, stopped });
    }, 0);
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

// A short buzz where the phone's browser offers one. Desktop browsers offer the call too but
// have nothing to buzz, so a switch there would do nothing: only touch screens get one. A
// browser refuses a buzz before the first touch; the game asks for none before it.
function vibrator() {
  const coarse = window.matchMedia && window.matchMedia("(pointer: coarse)").matches;
  if (typeof navigator.vibrate !== "function" || !coarse) return null;
  return (ms) => {
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
    try {
      navigator.vibrate(ms);
    } catch {
      // A refused buzz is no fault of the game's.
    }
  };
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
    // A field of the game's record, as a script's `set` does.
    set: (field, value) =>
      Module.ccall("gu_web_set", "number", ["string", "string"], [String(field), String(value)]) === 1,
    locate: (name) => locate(String(name), false),
    locateTag: (tag) => locate(String(tag), true),
    state: () => ({
      phase: game.phase,
      paused: game.away.size > 0,
      turned: game.away.has("turned"),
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
    paintedFlat: () => (game.painter ? [...game.painter.flatPainted] : []),
    // The smallest text of the last frame painted: in canvas pixels, and in CSS pixels as the
    // canvas is laid out on the page (0 when the frame had no text).
    smallestText: () => {
      const canvasPx = game.painter?.smallestText || 0;
      const box = game.canvas.getBoundingClientRect();
      const cssPerCanvasPx = Math.min(box.width / 720, box.height / 1280);
      return { canvasPx, cssPx: canvasPx * cssPerCanvasPx };
    },
  };
}
