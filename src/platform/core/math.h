#pragma once
// Plain values the whole engine shares. Kept free of <cmath>, which nearly every file of the
// game would otherwise read for this one header.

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

Vec2 rotateDegrees(Vec2 v, float degrees);

}  // namespace gu
