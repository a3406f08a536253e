// Where the 720 x 1280 canvas lands on the page: as large as fits the viewport, centred, with
// bars where the screen's shape differs (portrait phones fill it; rotated or desktop windows get
// bars at the sides). The canvas has as many pixels as the screen has there, at the real
// device pixel ratio, so pictures and texts are drawn crisp. The bars (the page behind the
// canvas, and the browser's bar colour where it has one) take the scene's backdrop.
export const CANVAS_WIDTH = 720;
export const CANVAS_HEIGHT = 1280;

export class View {
  constructor(canvas, onChange) {
    this.canvas = canvas;
    this.onChange = onChange;
    this.bars = null;
    this.themeColour = document.querySelector('meta[name="theme-color"]');
    this.fit();
    const refit = () => {
      this.fit();
      this.onChange();
    };
    window.addEventListener("resize", refit);
    window.addEventListener("orientationchange", refit);
    if (window.visualViewport) window.visualViewport.addEventListener("resize", refit);
    this.watchPixelRatio(refit);
  }

  // Moving the window to another screen, or the browser's zoom, changes the pixel ratio.
  watchPixelRatio(refit) {
    if (!window.matchMedia) return;
    const query = window.matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    const changed = () => {
      query.removeEventListener("change", changed);
      refit();
      this.watchPixelRatio(refit);
    };
    query.addEventListener("change", changed);
  }

  fit() {
    const width = document.documentElement.clientWidth || window.innerWidth;
    const height = document.documentElement.clientHeight || window.innerHeight;
    const ratio = window.devicePixelRatio || 1;
    const scale = Math.min(width / CANVAS_WIDTH, height / CANVAS_HEIGHT);
    // Whole device pixels, so the canvas's edges and the bars are sharp.
    const pixelsWide = Math.max(1, Math.round(CANVAS_WIDTH * scale * ratio));
    const pixelsHigh = Math.max(1, Math.round(CANVAS_HEIGHT * scale * ratio));
    if (this.canvas.width !== pixelsWide) this.canvas.width = pixelsWide;
    if (this.canvas.height !== pixelsHigh) this.canvas.height = pixelsHigh;
    const cssWide = pixelsWide / ratio;
    const cssHigh = pixelsHigh / ratio;
    this.canvas.style.width = cssWide + "px";
    this.canvas.style.height = cssHigh + "px";
  }

  // The backdrop colour in the header of an encoded draw list (draw_encoding.h).
  paintBars(heap, base) {
    const hex = (v) => Math.round(Math.min(1, Math.max(0, v)) * 255).toString(16).padStart(2, "0");
    const colour = "#" + hex(heap[base + 1]) + hex(heap[base + 2]) + hex(heap[base + 3]);
    if (colour === this.bars) return;
    this.bars = colour;
    document.documentElement.style.backgroundColor = colour;
    document.body.style.backgroundColor = colour;
    if (this.themeColour) this.themeColour.content = colour;
  }

  // Device pixels per canvas pixel.
  get scale() {
    return this.canvas.width / CANVAS_WIDTH;
  }

  pageToCanvas(clientX, clientY) {
    const r = this.canvas.getBoundingClientRect();
    return {
      x: ((clientX - r.left) / r.width) * CANVAS_WIDTH,
      y: ((clientY - r.top) / r.height) * CANVAS_HEIGHT,
    };
  }

  // A rectangle given by its centre and size in canvas pixels, as page coordinates (CSS pixels).
  canvasRectToPage(cx, cy, w, h) {
    const r = this.canvas.getBoundingClientRect();
    const sx = r.width / CANVAS_WIDTH;
    const sy = r.height / CANVAS_HEIGHT;
    const width = w * sx;
    const height = h * sy;
    const centerX = r.left + cx * sx;
    const centerY = r.top + cy * sy;
    return { x: centerX - width / 2, y: centerY - height / 2, width, height, centerX, centerY };
  }
}
