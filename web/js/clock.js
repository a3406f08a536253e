// Fixed 60 Hz logic steps from the real time between animation frames, whatever the display's
// rate: a 120 Hz display gets a step every other frame, a 30 Hz one two per frame.
export class FixedStepClock {
  static STEP = 1 / 60;
  // After a stall the game catches up at most this much.
  static MAX_CATCH_UP = 0.25;

  constructor() {
    this.reset();
  }

  // Forgets the time that passed (after a pause), so the game resumes without a jump. Half a
  // step in hand: frames that jitter around 1/60 s still give one step each.
  reset() {
    this.owed = FixedStepClock.STEP / 2;
  }

  // The steps due after `elapsed` seconds of real time since the last call.
  advance(elapsed) {
    const step = FixedStepClock.STEP;
    if (!(elapsed > 0)) return 0;
    elapsed = Math.min(elapsed, FixedStepClock.MAX_CATCH_UP);
    // A 59.94 Hz display, or frames that come a little early or late, count as whole steps, so
    // the steps do not drift against the frames and stutter.
    const frames = elapsed / step;
    const whole = Math.round(frames);
    if (whole >= 1 && Math.abs(frames - whole) < 0.02 * whole) elapsed = whole * step;
    this.owed += elapsed;
    const steps = Math.floor(this.owed / step + 1e-9);
    this.owed = Math.max(0, this.owed - steps * step);
    return steps;
  }
}
