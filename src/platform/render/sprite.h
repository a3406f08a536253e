#pragma once
// Sprite renderers (world) and UI images (canvas) are one part: a picture with a size, tint and
// sorting order. The size is the picture's own (SVG width/height; 128 px per world unit) unless
// the scene fixes it.
#include <string>

#include "platform/core/math.h"
#include "platform/render/draw_list.h"

namespace gu {

struct SpriteRef {
  std::string path;  // asset path, e.g. "sprites/items/banana.svg"; empty = no picture
  bool empty() const { return path.empty(); }
  bool operator==(const SpriteRef& o) const { return path == o.path; }
};

struct Sprite {
  SpriteRef image;
  bool fixedSize = false;
  Vec2 size;  // world units or canvas pixels; used when fixedSize
  Color tint;
  int order = 0;
  bool flipX = false;
  bool raycast = true;  // UI only: blocks and receives pointer events

  void setSprite(const SpriteRef& s) { image = s; }

  // The natural size of the current picture, remembered for the path it was read for, so a
  // frame does not look it up again.
  mutable std::string sizedPath;
  mutable Vec2 naturalSize;
};

struct Camera {
  float height = 10;  // world units seen from top to bottom of the canvas
  // What the frame is cleared to before anything is drawn; backends paint the bars around the
  // canvas with it too, so they carry on the scene's own edge colour.
  Color backdrop = kDefaultBackdrop;
};

}  // namespace gu
