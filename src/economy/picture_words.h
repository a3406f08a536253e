#pragma once
// The words of a picture: the popups' messages and the hint pictures are drawings, and their
// words come from the string table, keyed by the picture. Each frame this text object shows the
// text "<prefix><file name of its parent's picture>" ("hint_" + "stage07" -> "hint_stage07").
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/registry.h"

namespace gu {

class Picture_Words : public Component {
 public:
  std::string prefix;
  void fields(Fields& f) override { f("prefix", prefix); }
  void setUp() override { frame(); }
  void frame() override;
};

// "sprites/economy/hints/stage07.svg" -> "stage07".
std::string pictureName(const std::string& path);

}  // namespace gu
