#pragma once
// Text sprites: a string-table key (or a literal) drawn from the game's font.
#include <string>

#include "platform/core/math.h"

namespace gu {

enum class TextAlign { Left, Center, Right };

struct Text {
  std::string key;      // string-table key; used when literal is empty
  std::string literal;  // shown as it stands
  float size = 40;      // font size in canvas pixels (world: pixels at 128 px per unit)
  Color color{0.17f, 0.13f, 0.2f, 1};
  float width = 0;  // wrap width in pixels; 0 = no wrapping
  TextAlign align = TextAlign::Center;
  int order = 0;

  void setLiteral(std::string s) { literal = std::move(s); }
};

}  // namespace gu
