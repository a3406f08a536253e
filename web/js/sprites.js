// The game's pictures as images the browser decodes itself from the asset pack: SVGs stay
// vectors, rasterised at whatever size and pixel ratio they are shown at (rasters.js).
import { flatColour } from "./flat.js";
import { runWhenIdle } from "./idle.js";

const TYPES = { svg: "image/svg+xml", png: "image/png", jpg: "image/jpeg", jpeg: "image/jpeg", webp: "image/webp" };

export class Sprites {
  // `packs`: the parts of the asset pack, [name, [[path, start, end], ...] or null] each (a part
  // listed only once it is in).
  constructor(packs) {
    this.where = new Map();
    packs.forEach(([, files], part) => this.list(part, files || []));
    this.bytes = packs.map(() => null);
    this.images = new Map(); // path -> { image, ready, failed, flat }
    this.waiting = new Map(); // path -> its entry, while its part of the pack is on its way
  }

  list(part, files) {
    for (const [path, start, end] of files) this.where.set(path, [part, start, end]);
  }

  // A part of the pack is in (with its files, for a part not listed before): the pictures asked
  // for from it meanwhile are made now.
  setBytes(part, bytes, files = null) {
    if (files) this.list(part, files);
    this.bytes[part] = bytes;
    for (const [path, entry] of this.waiting) {
      const span = this.where.get(path);
      if (span ? !this.bytes[span[0]] : !this.complete()) continue;
      this.waiting.delete(path);
      this.make(path, entry);
    }
  }

  // Whether every part of the pack is in.
  complete() {
    return this.bytes.every((b) => b !== null);
  }

  // The decoded image, or null while it is on its way (or cannot be had: said once).
  get(path) {
    let entry = this.images.get(path);
    if (!entry) entry = this.prepare(path);
    return entry.ready ? entry.image : null;
  }

  // For a picture that is one rectangle of one colour (flat.js), its colour; else null. Such a
  // picture has no image: get() gives null for it.
  flat(path) {
    const entry = this.images.get(path) || this.prepare(path);
    return entry.flat;
  }

  // Whether the picture has been asked for: its image is made or on its way.
  known(path) {
    return this.images.has(path);
  }

  // True when the picture is ready or will never be: the loading screen waits only for the rest.
  settled(path) {
    const entry = this.images.get(path);
    return !!entry && (entry.ready || entry.failed);
  }

  prepare(path) {
    const entry = { image: null, ready: false, failed: false, flat: null };
    this.images.set(path, entry);
    const span = this.where.get(path);
    // Not failed, not ready: a picture of a part still on its way shows once the part is in.
    if (span ? !this.bytes[span[0]] : !this.complete()) this.waiting.set(path, entry);
    else this.make(path, entry);
    return entry;
  }

  make(path, entry) {
    const span = this.where.get(path);
    const type = TYPES[path.slice(path.lastIndexOf(".") + 1).toLowerCase()];
    if (!span || !type) {
      entry.failed = true;
      console.warn(`goingup: cannot draw assets/${path}: ${span ? "not a picture" : "no such file"}`);
      return entry;
    }
    const bytes = this.bytes[span[0]].subarray(span[1], span[2]);
    if (type === TYPES.svg) entry.flat = flatColour(new TextDecoder().decode(bytes));
    if (entry.flat) {
      entry.ready = true; // painted as a rectangle: no image to decode
      return entry;
    }
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const image = new Image();
    image.decoding = "async";
    image.src = url;
    image.decode().then(
      () => {
        entry.image = image;
        entry.ready = true;
      },
      () => {
        entry.failed = true;
        URL.revokeObjectURL(url);
        console.warn(`goingup: cannot draw assets/${path}: the browser cannot decode it`);
      },
    );
    return entry;
  }

  isPicture(path) {
    return path.startsWith("sprites/") && !!TYPES[path.split(".").pop()];
  }

  // Decodes every picture not seen yet, so the next scenes show at once: a few at a time in
  // the page's idle moments (hundreds at once held the page for some 30 ms).
  prepareAll() {
    const left = [...this.where.keys()].filter((path) => this.isPicture(path) && !this.images.has(path));
    runWhenIdle(left.map((path) => () => this.images.has(path) || this.prepare(path)));
  }
}
