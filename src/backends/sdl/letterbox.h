#pragma once
// Where the 720 x 1280 canvas lands in the window: scaled to fit the real output pixels, centred,
// with bars where the window's shape differs from the canvas's. Converts pointer positions from
// window coordinates (points on a HiDPI screen) and from normalised touch positions to canvas
// pixels.
#include "platform/core/math.h"

namespace gu::desktop {

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
};

class Letterbox {
 public:
  Letterbox() = default;
  // `output*`: the renderer's size in real pixels; `window*`: the window's size in the units of
  // mouse events (smaller than the output on a HiDPI screen).
  Letterbox(int outputWidth, int outputHeight, int windowWidth, int windowHeight);

  // The canvas's rectangle in output pixels.
  const PixelRect& canvas() const { return canvas_; }
  int outputWidth() const { return outputW_; }
  int outputHeight() const { return outputH_; }
  // Output pixels per canvas pixel, across and down (equal up to rounding).
  float scaleX() const { return sx_; }
  float scaleY() const { return sy_; }

  Vec2 toPixels(Vec2 canvas) const {
    return {canvas_.x + canvas.x * sx_, canvas_.y + canvas.y * sy_};
  }
  Vec2 pixelsToCanvas(Vec2 pixels) const;
  Vec2 windowToCanvas(Vec2 window) const;
  // Touch positions come as fractions of the window (0 to 1).
  Vec2 normalisedToCanvas(Vec2 fraction) const;

 private:
  int outputW_ = 0, outputH_ = 0;
  float pixelsPerPointX_ = 1, pixelsPerPointY_ = 1;
  PixelRect canvas_;
  float sx_ = 1, sy_ = 1;
};

}  // namespace gu::desktop
