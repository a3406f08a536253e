#pragma once
// Sprite renderers (world) and UI images (canvas) are one part: a picture with a size, tint and
// sorting order. The size is the picture's own (SVG width/height; 128 px per world unit) unless
// the scene fixes it.
#include <string>

#include "platform/core/math.h"
#include "platform/render/draw_list.h"
#include "platform/render/image_info.h"

namespace gu {

struct SpriteRef {
  std::string path;  // asset path, e.g. "sprites/items/banana.svg"; empty = no picture
  bool empty() const { return path.empty(); }
  bool operator==(const SpriteRef& o) const { return path == o.path; }
};

struct Sprite {
  bool fixedSize = false;
  Vec2 size;  // world units or canvas pixels; used when fixedSize
  Color tint;
  int order = 0;
  bool flipX = false;
  bool raycast = true;  // UI only: blocks and receives pointer events

  const SpriteRef& image() const { return image_; }
  // The only way to change the picture, so the natural size remembered for the old one is
  // forgotten with it.
  void setSprite(const SpriteRef& s) { setImagePath(s.path); }
  void setImagePath(const std::string& path) {
    if (path == image_.path) return;
    image_.path = path;
    sized_ = false;
  }
  // The picture's natural size in pixels ({0, 0} without one), read once per picture rather
  // than every frame.
  Vec2 naturalSize(ImageInfo& images) const {
    if (!sized_) {
      naturalSize_ = image_.empty() ? Vec2{} : images.size(image_.path);
      sized_ = true;
    }
    return naturalSize_;
  }

 private:
  SpriteRef image_;
  mutable bool sized_ = false;
  mutable Vec2 naturalSize_;
};

struct Camera {
  float height = 10;  // world units seen from top to bottom of the canvas
  // What the frame is cleared to before anything is drawn; backends paint the bars around the
  // canvas with it too, so they carry on the scene's own edge colour.
  Color backdrop = kDefaultBackdrop;
};

}  // namespace gu
