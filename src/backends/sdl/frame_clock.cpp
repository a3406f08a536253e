#include "backends/sdl/frame_clock.h"

#include <algorithm>
#include <cmath>

namespace gu::desktop {

void FixedStepClock::reset() {
  // Half a step in hand: display frames that jitter around 1/60 s still give one step each.
  owed_ = kStep / 2;
}

int FixedStepClock::advance(double elapsed) {
  if (!(elapsed > 0)) return 0;
  elapsed = std::min(elapsed, kMaxCatchUp);
  // A 59.94 Hz display, or vsync that wakes a little early or late, counts as whole steps, so
  // the steps do not drift against the frames and stutter.
  double frames = elapsed / kStep;
  double whole = std::round(frames);
  if (whole >= 1 && std::fabs(frames - whole) < 0.02 * whole) elapsed = whole * kStep;
  owed_ += elapsed;
  int steps = int(std::floor(owed_ / kStep + 1e-9));
  owed_ -= steps * kStep;
  if (owed_ < 0) owed_ = 0;
  return steps;
}

}  // namespace gu::desktop
