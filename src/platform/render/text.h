#pragma once
// Text sprites: a string-table key (or a literal) drawn from the game's font.
#include <string>
#include <utility>
#include <vector>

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
  // Another font size in a language whose words run longer ({"ja", 68}).
  std::vector<std::pair<std::string, float>> sizes;

  void setLiteral(std::string s) { literal = std::move(s); }
  float sizeIn(const std::string& language) const {
    for (const auto& [name, px] : sizes)
      if (name == language) return px;
    return size;
  }
};

}  // namespace gu
