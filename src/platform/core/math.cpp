/*
 * Turns a vector about the origin, counter-clockwise where y points up.
 */
#include "platform/core/math.h"

#include <cmath>

namespace gu {

Vec2 rotateDegrees(Vec2 v, float degrees) {
  if (degrees == 0) return v;
  float rad = degrees * 3.14159265358979f / 180.0f;
  float c = std::cos(rad), s = std::sin(rad);
  // At 90 degrees, (1, 0) becomes about (0, 1).
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace gu
