#pragma once
// At which size to rasterise a picture (or render a text) for the size it is drawn at: exactly
// that size when it holds still, so it is crisp; the next step up while it keeps changing (a
// sprite growing as the old woman walks closer), so it is not rasterised again every frame.
// Sizes are whole pixels: a picture's larger side, or a text's font size.
#include <vector>

namespace gu::desktop {

// Frames in a row a drawn size must hold before it gets a raster of its own.
inline constexpr int kSettleFrames = 15;

// The step at or above `wanted`: 16 px steps up to 256 px, then steps of about 8 %.
int sizeStep(int wanted);

struct SizeChoice {
  int size = 0;
  bool make = false;  // true: rasterise at `size`; false: a raster of that size exists
};

// `made`: the sizes this picture already has; `heldFrames`: how many frames in a row it has been
// drawn at `wanted`. Never picks a raster smaller than wanted, which would look blurred.
SizeChoice chooseSize(const std::vector<int>& made, int wanted, int heldFrames);

}  // namespace gu::desktop
