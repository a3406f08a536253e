/*
 * Fits the canvas into the output once, in the constructor; the conversions then only apply the
 * stored rectangle and scales. Window and normalised positions become output pixels first and
 * share pixelsToCanvas. Nothing is clamped, so a pointer on a bar gives a position outside the
 * canvas.
 */
#include "backends/sdl/letterbox.h"

#include <algorithm>
#include <cmath>

#include "platform/render/draw_list.h"

namespace gu::desktop {

Letterbox::Letterbox(int outputWidth, int outputHeight, int windowWidth, int windowHeight)
    : outputW_(std::max(outputWidth, 1)), outputH_(std::max(outputHeight, 1)) {
  pixelsPerPointX_ = windowWidth > 0 ? float(outputW_) / float(windowWidth) : 1;
  pixelsPerPointY_ = windowHeight > 0 ? float(outputH_) / float(windowHeight) : 1;
  // The tighter side decides: a 1920 x 1080 output gives min(2.667, 0.84375), so a 608 x 1080
  // canvas at x = 656.
  float scale = std::min(float(outputW_) / kCanvasWidth, float(outputH_) / kCanvasHeight);
  // Whole pixels, so the canvas's edges and the bars are sharp.
  canvas_.w = std::max(1, int(std::lround(kCanvasWidth * scale)));
  canvas_.h = std::max(1, int(std::lround(kCanvasHeight * scale)));
  canvas_.x = (outputW_ - canvas_.w) / 2;
  canvas_.y = (outputH_ - canvas_.h) / 2;
  // Taken from the rounded size, not from `scale`, so the canvas's far edges map exactly onto the
  // rectangle's.
  sx_ = float(canvas_.w) / kCanvasWidth;
  sy_ = float(canvas_.h) / kCanvasHeight;
}

Vec2 Letterbox::pixelsToCanvas(Vec2 p) const {
  return {(p.x - float(canvas_.x)) / sx_, (p.y - float(canvas_.y)) / sy_};
}

Vec2 Letterbox::windowToCanvas(Vec2 w) const {
  return pixelsToCanvas({w.x * pixelsPerPointX_, w.y * pixelsPerPointY_});
}

Vec2 Letterbox::normalisedToCanvas(Vec2 f) const {
  return pixelsToCanvas({f.x * float(outputW_), f.y * float(outputH_)});
}

}  // namespace gu::desktop
