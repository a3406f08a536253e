// Text sprites laid out in lines as the desktop's font renderer does: broken at line breaks,
// wrapped at spaces to the box's width (a word longer than the box is broken where it must be),
// lines one line height apart. Layouts are kept, as texts rarely change between frames.
const MAX_KEPT = 512;
const FALLBACK = 'system-ui, -apple-system, "Segoe UI", sans-serif';

export class TextLayout {
  constructor(ctx, family) {
    this.ctx = ctx;
    this.family = family ? `"${family}", ${FALLBACK}` : FALLBACK;
    this.kept = new Map();
    this.metrics = null;
    this.needsFaces = !!family && typeof document !== "undefined" && !!document.fonts;
    // The texts found ready, by the faces they need: a text of the alphabet alone needs only the
    // first, and most texts are.
    this.facesIn = new Set();
    this.facesAsked = new Set();
  }

  // Texts needing the same faces share a key: the alphabet's, or the text itself.
  faceKey(text) {
    return /^[\u0000-\u2fff]*$/.test(text) ? "" : text;
  }

  font(size) {
    return `${size}px ${this.family}`;
  }

  // Whether the game's font has every face this text needs loaded (the font comes in faces by
  // the characters they cover); if not, the missing ones are asked for and the text waits, so
  // it is never laid out or drawn in another font.
  ready(text, size) {
    if (!this.needsFaces) return true;
    const key = this.faceKey(text);
    if (this.facesIn.has(key)) return true;
    const font = this.font(size);
    if (document.fonts.check(font, text)) {
      this.facesIn.add(key);
      return true;
    }
    if (!this.facesAsked.has(key)) {
      this.facesAsked.add(key);
      // Once settled the text is drawn, in a system font if the face cannot be had.
      const settled = () => this.facesIn.add(key);
      document.fonts.load(font, text).then(settled, settled);
    }
    return false;
  }

  // Ascent and descent per pixel of font size, measured once.
  unitMetrics() {
    if (this.metrics) return this.metrics;
    const ctx = this.ctx;
    ctx.save();
    ctx.font = this.font(100);
    const m = ctx.measureText("Hg");
    ctx.restore();
    const ascent = m.fontBoundingBoxAscent ?? m.actualBoundingBoxAscent ?? 80;
    const descent = m.fontBoundingBoxDescent ?? m.actualBoundingBoxDescent ?? 20;
    this.metrics = { ascent: ascent / 100, descent: descent / 100 };
    return this.metrics;
  }

  layout(text, size, wrap) {
    const key = `${size}|${wrap}|${text}`;
    let block = this.kept.get(key);
    if (block) return block;
    if (this.kept.size >= MAX_KEPT) this.kept.clear();
    const ctx = this.ctx;
    const font = this.font(size);
    ctx.font = font;
    const width = (s) => ctx.measureText(s).width;
    const lines = [];
    for (const paragraph of text.split("\n")) {
      for (const line of wrap > 0 ? wrapLine(paragraph, wrap, width) : [paragraph]) {
        lines.push({ text: line, width: width(line) });
      }
    }
    const unit = this.unitMetrics();
    const lineSkip = (unit.ascent + unit.descent) * size;
    block = { font, lines, ascent: unit.ascent * size, lineSkip, height: lines.length * lineSkip };
    this.kept.set(key, block);
    return block;
  }
}

// Greedy wrapping at spaces; a word wider than the line is broken between characters (which is
// also how text without spaces, such as Japanese, wraps).
export function wrapLine(paragraph, wrap, width) {
  const out = [];
  let line = "";
  const words = paragraph.split(" ");
  for (let i = 0; i < words.length; ++i) {
    const word = words[i];
    const candidate = line ? line + " " + word : word;
    if (width(candidate) <= wrap || (!line && word === "")) {
      line = candidate;
      continue;
    }
    if (line) out.push(line);
    line = "";
    if (width(word) <= wrap) {
      line = word;
      continue;
    }
    let piece = "";
    for (const ch of word) {
      if (piece && width(piece + ch) > wrap) {
        out.push(piece);
        piece = "";
      }
      piece += ch;
    }
    line = piece;
  }
  out.push(line);
  return out;
}
