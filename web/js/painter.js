// Paints one frame of the engine's draw list (encoded by src/backends/web/draw_encoding.h) on
// the canvas with Canvas 2D: the clear colour, then every picture and text in order.
import { Rasters } from "./rasters.js";
import { TextLayout } from "./text.js";

// The item layout, as in draw_encoding.h.
const KIND = 0, STRING = 1, CX = 2, CY = 3, W = 4, H = 5, ROTATION = 6;
const RED = 7, GREEN = 8, BLUE = 9, ALPHA = 10, FLIP_X = 11, FONT_SIZE = 12, ALIGN = 13;
const STRIDE = 16;
const HEADER = 8;
const MAX_TINTED = 64;
// New pictures are rasterised until this far into a frame (the game's steps count), as far as
// their cost can be told; a frame that made some is painted only if this leaves room for the
// painting, else the next frame paints it.
const RASTER_UNTIL_MS = 8;
const PAINT_FROM_MS = 6;
const START_BY_MS = 4;

const channel = (v) => Math.round(Math.min(1, Math.max(0, v)) * 255);
const isWhite = (r, g, b) => r > 0.998 && g > 0.998 && b > 0.998;
const tinted = (c, t) => Math.round(c * Math.min(1, Math.max(0, t)));

export class Painter {
  constructor(canvas, sprites, strings, fontFamily) {
    this.canvas = canvas;
    this.ctx = canvas.getContext("2d", { alpha: false });
    this.sprites = sprites;
    this.strings = strings;
    this.texts = new TextLayout(this.ctx, fontFamily);
    this.tinted = new Map();
    this.rasters = new Rasters();
    this.heldLast = false;
    this.flatPainted = new Set(); // the one-colour pictures painted as rectangles (for tests)
  }

  // Returns true when everything in the list could be drawn (pictures decoded, font there).
  // With `frameBegin` (when the frame's work began), a frame with new pictures to rasterise may
  // be held: not painted, the canvas keeping the last one as the desktop keeps its last frame,
  // and false returned. Without it (the first frame, a canvas just resized and so cleared)
  // everything is painted at once.
  paint(heap, base, view, frameBegin = null) {
    const ctx = this.ctx;
    const count = heap[base];
    const k = view.scale;
    if (!this.rasteriseNew(heap, base, count, k, frameBegin)) return false;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = `rgb(${channel(heap[base + 1])},${channel(heap[base + 2])},${channel(heap[base + 3])})`;
    ctx.fillRect(0, 0, this.canvas.width, this.canvas.height);
    let complete = true;
    this.smallestText = 0;
    for (let i = 0; i < count; ++i) {
      const f = base + HEADER + i * STRIDE;
      const text = this.strings[heap[f + STRING]];
      if (text === undefined) continue;
      const alpha = heap[f + ALPHA];
      if (!(alpha > 0)) continue;
      ctx.globalAlpha = Math.min(1, alpha);
      if (heap[f + KIND] === 0) {
        if (!this.picture(heap, f, text, k)) complete = complete && this.sprites.settled(text);
      } else if (!this.words(heap, f, text, k)) {
        complete = false;
      }
    }
    ctx.globalAlpha = 1;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    this.rasters.endFrame();
    return complete;
  }

  // Rasterises the pictures of the list never drawn before; false when the frame is to be held
  // (some are left for the next frame, or making them left no room to paint this one).
  rasteriseNew(heap, base, count, k, frameBegin) {
    const hold = frameBegin !== null;
    let made = 0, asked = 0;
    let msPerPixel = 0; // the slowest of this frame's pictures so far
    for (let i = 0; i < count; ++i) {
      const f = base + HEADER + i * STRIDE;
      if (heap[f + KIND] !== 0 || !(heap[f + ALPHA] > 0)) continue;
      const path = this.strings[heap[f + STRING]];
      if (path === undefined || this.rasters.has(path)) continue;
      // Asking for a picture's image costs up to a millisecond (the browser registers its
      // bytes): a held frame asks for new ones only early in it (one at least, so a slow frame
      // still gets on), the rest in the next frames.
      if (!this.sprites.known(path)) {
        if (hold && asked > 0 && performance.now() - frameBegin > START_BY_MS) continue;
        ++asked;
      }
      if (this.sprites.flat(path)) continue;
      const image = this.sprites.get(path);
      const w = heap[f + W] * k;
      const h = heap[f + H] * k;
      if (!image || !(w >= 0.5 && h >= 0.5)) continue;
      const pw = Math.max(1, Math.round(w));
      const ph = Math.max(1, Math.round(h));
      // A frame's first picture is begun only early in it; another only if, at the cost per
      // pixel of those made already, it should be done by RASTER_UNTIL_MS (a big one after a
      // big one waits for a frame of its own). A frame held without making anything would wait
      // for ever: the second one makes one.
      const now = performance.now() - frameBegin;
      const late = made > 0 ? now + msPerPixel * pw * ph > RASTER_UNTIL_MS : now > START_BY_MS;
      if (hold && late && (made > 0 || !this.heldLast)) {
        this.heldLast = true;
        return false;
      }
      const begun = performance.now();
      this.rasters.make(path, image, pw, ph);
      msPerPixel = Math.max(msPerPixel, (performance.now() - begun) / (pw * ph));
      ++made;
    }
    this.heldLast = hold && made > 0 && performance.now() - frameBegin > PAINT_FROM_MS;
    return !this.heldLast;
  }

  picture(heap, f, path, k) {
    if (!this.sprites.known(path)) return false; // asked for in a frame to come
    const flat = this.sprites.flat(path);
    const image = flat ? null : this.sprites.get(path);
    if (!flat && !image) return false;
    const ctx = this.ctx;
    const w = heap[f + W] * k;
    const h = heap[f + H] * k;
    if (!(w >= 0.5 && h >= 0.5)) return true;
    const cx = heap[f + CX] * k;
    const cy = heap[f + CY] * k;
    const rotation = heap[f + ROTATION];
    const flip = heap[f + FLIP_X] !== 0;
    const r = heap[f + RED], g = heap[f + GREEN], b = heap[f + BLUE];
    let source = null;
    if (flat) {
      // A one-colour picture (flat.js) is a filled rectangle of its colour, tint and opacity.
      this.flatPainted.add(path);
      ctx.fillStyle = `rgb(${tinted(flat.rgb[0], r)},${tinted(flat.rgb[1], g)},${tinted(flat.rgb[2], b)})`;
      ctx.globalAlpha *= flat.opacity;
    } else {
      const raster = this.rasters.get(path, image, Math.max(1, Math.round(w)), Math.max(1, Math.round(h))) || image;
      source = isWhite(r, g, b) ? raster : this.tint(path, raster, r, g, b, w, h);
    }
    let x = -w / 2, y = -h / 2;
    if (rotation === 0 && !flip) {
      // Upright pictures start on whole device pixels, so their edges stay sharp.
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      x = Math.round(cx - w / 2);
      y = Math.round(cy - h / 2);
    } else {
      ctx.setTransform(1, 0, 0, 1, cx, cy);
      if (rotation !== 0) ctx.rotate((rotation * Math.PI) / 180);
      if (flip) ctx.scale(-1, 1);
    }
    if (source) ctx.drawImage(source, x, y, w, h);
    else ctx.fillRect(x, y, w, h);
    return true;
  }

  // Canvas 2D cannot multiply a picture by a colour as it draws: a tinted copy is made once at
  // the drawn size (multiply by the colour, then the picture's own alpha).
  tint(path, image, r, g, b, w, h) {
    const pw = Math.max(1, Math.ceil(w));
    const ph = Math.max(1, Math.ceil(h));
    const key = `${path}|${channel(r)},${channel(g)},${channel(b)}|${pw}x${ph}`;
    let copy = this.tinted.get(key);
    if (copy) return copy;
    if (this.tinted.size >= MAX_TINTED) this.tinted.clear();
    copy = document.createElement("canvas");
    copy.width = pw;
    copy.height = ph;
    const c = copy.getContext("2d");
    c.drawImage(image, 0, 0, pw, ph);
    c.globalCompositeOperation = "multiply";
    c.fillStyle = `rgb(${channel(r)},${channel(g)},${channel(b)})`;
    c.fillRect(0, 0, pw, ph);
    c.globalCompositeOperation = "destination-in";
    c.drawImage(image, 0, 0, pw, ph);
    this.tinted.set(key, copy);
    return copy;
  }

  // False while the text waits for a face of the font (text.js).
  words(heap, f, text, k) {
    const size = heap[f + FONT_SIZE];
    if (!(size > 0)) return true;
    if (!this.texts.ready(text, size)) return false;
    const ctx = this.ctx;
    const box = heap[f + W];
    const align = heap[f + ALIGN];
    const block = this.texts.layout(text, size, box > 0 ? box : 0);
    // The smallest text of the frame, in canvas pixels, for the checks of what a player can read.
    if (!(this.smallestText > 0) || size < this.smallestText) this.smallestText = size;
    ctx.setTransform(k, 0, 0, k, heap[f + CX] * k, heap[f + CY] * k);
    const rotation = heap[f + ROTATION];
    if (rotation !== 0) ctx.rotate((rotation * Math.PI) / 180);
    ctx.font = block.font;
    ctx.textBaseline = "alphabetic";
    ctx.textAlign = "left";
    ctx.fillStyle = `rgb(${channel(heap[f + RED])},${channel(heap[f + GREEN])},${channel(heap[f + BLUE])})`;
    // Wrapped text sits in its box by its alignment; unwrapped text hangs from the position by
    // its left or right edge, or is centred on it (as on the desktop).
    const left = box > 0 ? -box / 2 : 0;
    const right = box > 0 ? box / 2 : 0;
    let y = -block.height / 2 + block.ascent;
    for (const line of block.lines) {
      const x = align === 0 ? left : align === 2 ? right - line.width : -line.width / 2;
      ctx.fillText(line.text, x, y);
      y += block.lineSkip;
    }
    return true;
  }
}
