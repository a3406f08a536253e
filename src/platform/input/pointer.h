#pragma once
// The primary pointer (first touch or left mouse button), in canvas pixels.
#include "platform/core/math.h"

namespace gu {

// What a backend reports for one frame. A press and release within one frame (a very quick tap)
// is reported as wentDown and wentUp together.
struct PointerInput {
  bool held = false;
  bool wentDown = false;
  bool wentUp = false;
  Vec2 position;
};

}  // namespace gu
