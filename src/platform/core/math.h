/*
 * Small value types for vectors and colours, with the rotation used by object transforms.
 */
#pragma once
#include <cmath>

namespace gu {

struct Vec2 {
  float x = 0, y = 0;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
};

// Positive angles turn x towards y: (1, 0) by 90 gives about (0, 1).
inline Vec2 rotateDegrees(Vec2 v, float degrees) {
  if (degrees == 0) return v;
  float rad = degrees * 3.14159265358979f / 180.0f;
  float c = std::cos(rad), s = std::sin(rad);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace gu
