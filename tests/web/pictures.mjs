// Looking at what the game drew: the canvas read back as a coarse grid of average colours, and
// the same grid of a desktop screenshot, to tell whether the two look alike.
import { execFile } from "node:child_process";
import { existsSync } from "node:fs";
import { mkdtemp, readFile, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { promisify } from "node:util";
import { sourceDir } from "./support.mjs";

export const GRID = { width: 45, height: 80 };

// Runs in the page: the average colour per grid cell of the game's canvas (or of a PNG given
// as base64, drawn on a canvas of its own), and how many colours it has.
async function gridOf({ grid, png }) {
  let canvas = document.getElementById("game");
  if (png) {
    const image = new Image();
    image.src = "data:image/png;base64," + png;
    await image.decode();
    canvas = document.createElement("canvas");
    canvas.width = image.naturalWidth;
    canvas.height = image.naturalHeight;
    canvas.getContext("2d").drawImage(image, 0, 0);
  }
  const { width, height } = canvas;
  const data = canvas.getContext("2d").getImageData(0, 0, width, height).data;
  const cells = new Array(grid.width * grid.height * 3).fill(0);
  const counts = new Array(grid.width * grid.height).fill(0);
  const colours = new Set();
  for (let y = 0; y < height; ++y) {
    const gy = Math.min(grid.height - 1, Math.floor((y * grid.height) / height));
    for (let x = 0; x < width; ++x) {
      const gx = Math.min(grid.width - 1, Math.floor((x * grid.width) / width));
      const i = (y * width + x) * 4;
      const c = gy * grid.width + gx;
      cells[c * 3] += data[i];
      cells[c * 3 + 1] += data[i + 1];
      cells[c * 3 + 2] += data[i + 2];
      ++counts[c];
      if ((x & 3) === 0 && (y & 3) === 0) colours.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
    }
  }
  for (let c = 0; c < counts.length; ++c) for (let k = 0; k < 3; ++k) cells[c * 3 + k] /= counts[c] || 1;
  return { cells, colours: colours.size };
}

export function canvasPixels(page) {
  return page.evaluate(gridOf, { grid: GRID });
}

// How many colours, and how far apart the lightest and darkest cells are (0 to 1).
export function summarise({ cells, colours }) {
  let lo = 255, hi = 0;
  for (let c = 0; c < cells.length; c += 3) {
    const lum = 0.2126 * cells[c] + 0.7152 * cells[c + 1] + 0.0722 * cells[c + 2];
    lo = Math.min(lo, lum);
    hi = Math.max(hi, lum);
  }
  return { colours, spread: (hi - lo) / 255 };
}

// Mean difference of two grids, per channel, from 0 (the same) to 1.
export function difference(a, b) {
  let sum = 0;
  for (let i = 0; i < a.cells.length; ++i) sum += Math.abs(a.cells[i] - b.cells[i]);
  return sum / a.cells.length / 255;
}

// The desktop's title (or `scene`) at the same canvas shape (GOINGUP_DESKTOP names the desktop
// binary) after 30 frames, read into a grid by a blank page of the same browser.
export async function compareWithDesktop(page, web, scene = "title") {
  const binary = process.env.GOINGUP_DESKTOP;
  if (!binary || !existsSync(binary)) return { skipped: "GOINGUP_DESKTOP names no desktop build" };
  const xvfb = ["/usr/bin/xvfb-run"].find(existsSync);
  if (!xvfb) return { skipped: "xvfb-run is missing" };
  const dir = await mkdtemp(join(tmpdir(), "goingup-desktop-"));
  try {
    const shot = join(dir, "title.png");
    await promisify(execFile)(
      xvfb,
      ["-a", "-s", "-screen 0 1280x1024x24", binary, "--scene", scene, "--window", "360x640",
        "--store", dir, "--mute", "--screenshot", shot, "--frames", "30"],
      { cwd: sourceDir, env: { ...process.env, SDL_AUDIODRIVER: "dummy", ASAN_OPTIONS: "detect_leaks=0" }, timeout: 60000 },
    );
    const png = (await readFile(shot)).toString("base64");
    const blank = await page.context().browser().newPage();
    try {
      const desktop = await blank.evaluate(gridOf, { grid: GRID, png });
      return { difference: difference(web, desktop) };
    } finally {
      await blank.close();
    }
  } finally {
    await rm(dir, { recursive: true, force: true });
  }
}

// The colour the screen shows at (x, y) in CSS pixels: the page's screenshot there, read back
// by a blank page of the same browser (the game's page allows no data: pictures).
export async function screenPixel(page, x, y) {
  const png = await page.screenshot({ clip: { x, y, width: 1, height: 1 }, scale: "css" });
  const blank = await page.context().browser().newPage();
  try {
    return await blank.evaluate(async (base64) => {
      const image = new Image();
      image.src = "data:image/png;base64," + base64;
      await image.decode();
      const canvas = document.createElement("canvas");
      canvas.width = canvas.height = 1;
      const g = canvas.getContext("2d");
      g.drawImage(image, 0, 0);
      return Array.from(g.getImageData(0, 0, 1, 1).data.slice(0, 3));
    }, png.toString("base64"));
  } finally {
    await blank.close();
  }
}
