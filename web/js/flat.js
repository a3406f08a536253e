// Pictures that are one rectangle of one colour over their whole box (the fades and dims drawn
// over the canvas): the page paints them as a filled rectangle instead of rasterising them, a
// full-screen raster at 3x being 2.4 megapixels to make and to blend.
const MOST_CHARACTERS = 4096;
const COMMENT = /<!--[\s\S]*?-->/g;
const NUMBER = /^[+-]?(?:\d+\.?\d*|\.\d+)$/;
const SVG = new RegExp(String.raw`^(?:<\?xml[^>]*\?>)?<svg\b([^>]*)>(<rect\b[^>]*?)\/>(?:<\/rect>)?<\/svg>$`);
const ATTRIBUTE = /\s*([a-zA-Z:-]+)\s*=\s*"([^"]*)"/y;
const COLOUR = /^#(?:[0-9a-fA-F]{3}|[0-9a-fA-F]{6})$/;

function attributes(text) {
  const found = new Map();
  let end = 0;
  ATTRIBUTE.lastIndex = 0;
  for (let m; (m = ATTRIBUTE.exec(text)); end = ATTRIBUTE.lastIndex) {
    if (found.has(m[1])) return null;
    found.set(m[1], m[2]);
  }
  return text.slice(end).trim() === "" ? found : null;
}

const isNumber = (v) => NUMBER.test(v);

// { rgb: [r, g, b] (0 to 255), opacity } for such a picture's SVG text, else null.
export function flatColour(svgText) {
  if (svgText.length > MOST_CHARACTERS) return null; // a picture with more in it: not read through
  const text = svgText.replace(COMMENT, "").replace(/>\s+</g, "><").trim();
  const m = SVG.exec(text);
  if (!m) return null;
  const svg = attributes(m[1]);
  const rect = attributes(m[2].slice("<rect".length));
  if (!svg || !rect) return null;
  for (const name of svg.keys()) {
    if (!["xmlns", "width", "height", "viewBox", "version"].includes(name)) return null;
  }
  for (const name of rect.keys()) {
    if (!["x", "y", "width", "height", "fill", "opacity", "fill-opacity"].includes(name)) return null;
  }
  // The box the picture is drawn into: its viewBox, else its own size.
  let box;
  if (svg.has("viewBox")) {
    const v = svg.get("viewBox").trim().split(/[\s,]+/);
    if (v.length !== 4 || !v.every(isNumber)) return null;
    box = v.map(Number);
  } else {
    if (!isNumber(svg.get("width") || "") || !isNumber(svg.get("height") || "")) return null;
    box = [0, 0, Number(svg.get("width")), Number(svg.get("height"))];
  }
  const at = (name, fallback) => (rect.has(name) ? (isNumber(rect.get(name)) ? Number(rect.get(name)) : NaN) : fallback);
  const x = at("x", 0), y = at("y", 0), w = at("width", NaN), h = at("height", NaN);
  if (!(x <= box[0] && y <= box[1] && x + w >= box[0] + box[2] && y + h >= box[1] + box[3])) return null;
  const fill = rect.get("fill") || "";
  if (!COLOUR.test(fill)) return null;
  const opacity = at("opacity", 1) * at("fill-opacity", 1);
  if (!(opacity >= 0 && opacity <= 1)) return null;
  const hex = fill.length === 4 ? [...fill.slice(1)].map((c) => c + c) : [fill.slice(1, 3), fill.slice(3, 5), fill.slice(5, 7)];
  return { rgb: hex.map((h) => parseInt(h, 16)), opacity };
}
