// Which pictures the page paints as one filled rectangle instead of a raster: exactly those
// whose SVG is a single rectangle of one colour over its whole box.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { test } from "node:test";

import { flatColour } from "../../web/js/flat.js";

const svg = (inner, attributes = 'width="72" height="128" viewBox="0 0 72 128"') =>
  `<svg xmlns="http://www.w3.org/2000/svg" ${attributes}>${inner}</svg>`;

test("one-colour rectangles over the whole box are flat, with their colour and opacity", () => {
  const cases = [
    [svg('<rect width="72" height="128" fill="#2b2233"/>'), { rgb: [43, 34, 51], opacity: 1 }],
    [svg('\n  <!-- a note -->\n  <rect x="0" y="0" width="72" height="128" fill="#FFF" opacity="0.5"/>\n'), { rgb: [255, 255, 255], opacity: 0.5 }],
    [svg('<rect x="-4" y="-4" width="80" height="136" fill="#000000" fill-opacity="0.25"/>'), { rgb: [0, 0, 0], opacity: 0.25 }],
    [svg('<rect width="10" height="20" fill="#102030"/>', 'width="10" height="20"'), { rgb: [16, 32, 48], opacity: 1 }],
  ];
  for (const [text, expected] of cases) assert.deepEqual(flatColour(text), expected, text);
});

test("anything else is rasterised as before", () => {
  const cases = [
    svg('<rect width="70" height="128" fill="#2b2233"/>'), // leaves a strip uncovered
    svg('<rect x="1" width="72" height="128" fill="#2b2233"/>'),
    svg('<rect width="72" height="128" fill="#2b2233" stroke="#000"/>'),
    svg('<rect width="72" height="128" fill="#2b2233" rx="4"/>'),
    svg('<rect width="72" height="128" fill="#2b2233" transform="rotate(3)"/>'),
    svg('<rect width="72" height="128" fill="url(#g)"/>'),
    svg('<rect width="72" height="128" fill="none"/>'),
    svg('<rect width="72" height="128"/>'), // black by default, but say so to be flat
    svg('<rect width="72" height="128" fill="#2b2233" opacity="1.5"/>'),
    svg('<rect width="72" height="128" fill="#2b2233"/><circle r="3" fill="#fff"/>'),
    svg('<rect width="72" height="128" fill="#2b2233"/><rect width="9" height="9" fill="#fff"/>'),
    svg('<g><rect width="72" height="128" fill="#2b2233"/></g>'),
    svg('<rect width="72" height="128" fill="#2b2233"/>', 'viewBox="0 0 72" width="72" height="128"'),
    svg('<rect width="72" height="128" fill="#2b2233"/>', 'width="72" height="128" viewBox="0 0 72 128" style="opacity:.5"'),
    "not a picture",
  ];
  for (const text of cases) assert.equal(flatColour(text), null, text);
});

test("the game's fade and dim are flat", () => {
  const read = (name) => readFileSync(new URL(`../../assets/sprites/ui/${name}.svg`, import.meta.url), "utf8");
  assert.deepEqual(flatColour(read("fade")), { rgb: [43, 34, 51], opacity: 1 });
  assert.deepEqual(flatColour(read("dim")), { rgb: [43, 34, 51], opacity: 0.55 });
  assert.equal(flatColour(read("popup_panel")), null);
});
