#include "backends/sdl/raster_size.h"

#include <algorithm>
#include <cmath>

namespace gu::desktop {

int sizeStep(int wanted) {
  if (wanted <= 16) return 16;
  if (wanted <= 256) return (wanted + 15) / 16 * 16;
  int step = 256;
  while (step < wanted) step = int(std::ceil(step * 1.08));
  return step;
}

SizeChoice chooseSize(const std::vector<int>& made, int wanted, int heldFrames) {
  if (std::find(made.begin(), made.end(), wanted) != made.end()) return {wanted, false};
  // A picture seen for the first time is most likely still: give it its exact size at once.
  if (made.empty() || heldFrames >= kSettleFrames) return {wanted, true};
  int step = sizeStep(wanted);
  int best = 0;
  for (int m : made)
    if (m >= wanted && m <= step && (best == 0 || m < best)) best = m;
  if (best) return {best, false};
  return {step, true};
}

}  // namespace gu::desktop
