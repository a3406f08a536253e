// The game's pictures as rasters made at the size they are shown at, so a frame blits them
// instead of the browser rasterising a vector picture while it paints (a new scene's first frame
// once spent 25-35 ms in that). A picture shown for the first time is made before its frame is
// painted, a few milliseconds' worth per frame; a picture that changes size (an animation) is
// drawn from its nearest raster and made again once its size has held for a moment, as on the
// desktop, one picture a frame (a turned phone resizes every picture at once). Rasters not drawn
// for two seconds are let go.
const STABLE_FRAMES = 15;
const IDLE_FRAMES = 120;
const MAX_PIXELS = 24e6; // about 96 MB of rasters at most; the least recently drawn go first

export class Rasters {
  constructor() {
    this.entries = new Map(); // path -> { canvas, w, h, used, wantW, wantH, wanted }
    this.frame = 0;
    this.pixels = 0;
    this.remade = false; // a picture made again at a new size this frame
  }

  // Whether `path` has a raster at any size.
  has(path) {
    return this.entries.has(path);
  }

  // The raster to draw `path` from at pw x ph device pixels: the exact one, else the nearest
  // there is (null when there is none). A size asked for long enough is made (`image` at hand).
  get(path, image, pw, ph) {
    const e = this.entries.get(path);
    if (!e) return null;
    e.used = this.frame;
    if (e.w === pw && e.h === ph) return e.canvas;
    if (e.wantW === pw && e.wantH === ph) {
      if (++e.wanted >= STABLE_FRAMES && !this.remade) {
        this.remade = true;
        return this.make(path, image, pw, ph);
      }
    } else {
      e.wantW = pw;
      e.wantH = ph;
      e.wanted = 1;
    }
    return e.canvas;
  }

  // Rasterises `image` at pw x ph device pixels as the raster of `path`.
  make(path, image, pw, ph) {
    const canvas = document.createElement("canvas");
    canvas.width = pw;
    canvas.height = ph;
    canvas.getContext("2d").drawImage(image, 0, 0, pw, ph);
    const old = this.entries.get(path);
    if (old) this.pixels -= old.w * old.h;
    this.entries.set(path, { canvas, w: pw, h: ph, used: this.frame, wantW: 0, wantH: 0, wanted: 0 });
    this.pixels += pw * ph;
    return canvas;
  }

  endFrame() {
    ++this.frame;
    this.remade = false;
    for (const [path, e] of this.entries) {
      if (this.frame - e.used > IDLE_FRAMES) this.drop(path, e);
    }
    if (this.pixels <= MAX_PIXELS) return;
    const byAge = [...this.entries].sort((a, b) => a[1].used - b[1].used);
    for (const [path, e] of byAge) {
      if (this.pixels <= MAX_PIXELS || e.used === this.frame - 1) break;
      this.drop(path, e);
    }
  }

  drop(path, e) {
    this.pixels -= e.w * e.h;
    e.canvas.width = e.canvas.height = 0; // the browser frees the pixels now, not at collection
    this.entries.delete(path);
  }
}
