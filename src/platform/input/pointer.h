#pragma once
// The primary pointer (first touch or left mouse button), in canvas pixels.
#include "platform/core/math.h"
#include "platform/render/draw_list.h"

namespace gu {

// What a backend reports for one frame. A press and release within one frame (a very quick tap)
// is reported as wentDown and wentUp together.
struct PointerInput {
  bool held = false;
  bool wentDown = false;
  bool wentUp = false;
  Vec2 position;
};

// Whether a point lies on the visible canvas. A press that starts anywhere else (a window's
// letterbox bars, the page around the game) is delivered to nothing.
inline bool onCanvas(Vec2 p) {
  return p.x >= 0 && p.x < kCanvasWidth && p.y >= 0 && p.y < kCanvasHeight;
}

}  // namespace gu
