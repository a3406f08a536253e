// The engine's one pointer, fed by touch, pen and mouse (pointer events: a touch never also
// arrives as a mouse click) and read once per logic step. A press and release inside one step
// both reach that step; a second tap inside the same step waits for the next one, so no tap is
// lost or merged.
import { CANVAS_HEIGHT, CANVAS_WIDTH } from "./view.js";

const MAX_PENDING = 32;

export function onCanvas(p) {
  return p.x >= 0 && p.x < CANVAS_WIDTH && p.y >= 0 && p.y < CANVAS_HEIGHT;
}

export class PointerQueue {
  constructor() {
    this.pending = []; // presses and releases not yet read, one per step
    this.live = { held: false, x: 0, y: 0 }; // the pointer as of the last event
  }

  down(x, y) {
    this.live = { held: true, x, y };
    this.push({ held: true, wentDown: true, wentUp: false, x, y });
  }

  move(x, y) {
    this.live.x = x;
    this.live.y = y;
  }

  up(x, y) {
    this.live = { held: false, x, y };
    const last = this.pending[this.pending.length - 1];
    // A release right after a press that no step has read yet is a quick tap: both in one step.
    if (last && last.wentDown && !last.wentUp) {
      last.wentUp = true;
      last.held = false;
      return;
    }
    this.push({ held: false, wentDown: false, wentUp: true, x, y });
  }

  push(input) {
    if (this.pending.length >= MAX_PENDING) this.pending.shift();
    this.pending.push(input);
  }

  // The input of the next logic step.
  next() {
    if (this.pending.length) return this.pending.shift();
    return { held: this.live.held, wentDown: false, wentUp: false, x: this.live.x, y: this.live.y };
  }

  // Drops input not yet read (the game paused or hid); a held pointer is let go in the next
  // step, so nothing stays pressed.
  clear() {
    this.pending.length = 0;
    if (this.live.held) this.up(this.live.x, this.live.y);
  }
}

// Follows the primary pointer over the whole page (the bars too, so a drag may leave the
// canvas) and keeps the page itself from scrolling, zooming or selecting while playing.
// `onGesture` runs inside each press and release, where browsers allow sound to start.
export function listenForPointer(target, view, queue, onGesture) {
  let active = null; // the id of the pointer being followed
  const at = (e) => view.pageToCanvas(e.clientX, e.clientY);

  target.addEventListener("pointerdown", (e) => {
    onGesture();
    if (!e.isPrimary) return;
    if (e.pointerType === "mouse" && e.button !== 0) return;
    // A press on the page around the canvas is no press: it and its release reach nothing.
    const p = at(e);
    if (!onCanvas(p)) return;
    // A primary pointer while another is followed: that one's release was lost (the page hid
    // under the finger), so it ends here.
    if (active !== null && queue.live.held) queue.up(queue.live.x, queue.live.y);
    active = e.pointerId;
    if (e.target && e.target.setPointerCapture) {
      try {
        e.target.setPointerCapture(e.pointerId);
      } catch {
        // Capture is a nicety: without it the release still comes to the document.
      }
    }
    queue.down(p.x, p.y);
    e.preventDefault();
  });
  target.addEventListener("pointermove", (e) => {
    if (e.pointerId !== active) return;
    const p = at(e);
    queue.move(p.x, p.y);
  });
  const release = (e) => {
    onGesture();
    if (e.pointerId !== active) return;
    active = null;
    const p = at(e);
    queue.up(p.x, p.y);
  };
  target.addEventListener("pointerup", release);
  target.addEventListener("pointercancel", release);

  const stop = (e) => e.preventDefault();
  const options = { passive: false };
  target.addEventListener("touchstart", stop, options);
  target.addEventListener("touchmove", stop, options);
  target.addEventListener("touchend", (e) => {
    onGesture();
    e.preventDefault();
  }, options);
  for (const name of ["gesturestart", "gesturechange", "dblclick", "contextmenu", "selectstart"]) {
    target.addEventListener(name, stop, options);
  }
  target.addEventListener("keydown", () => onGesture());
}
