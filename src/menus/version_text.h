#pragma once
// The game's version on its text object ("v0.2.0"), so a player can say which build they have.
#include "platform/scene/component.h"

namespace gu {

class Version_Text : public Component {
 public:
  void setUp() override;
};

}  // namespace gu
