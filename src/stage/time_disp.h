#pragma once
// The stage's countdown: 30 seconds, shown as four digits (seconds and hundredths). It stands
// still while the goal is met, the game is over or the countdown is paused; at zero it saves
// the stage and the coins and goes to the game-over scene.
#include "platform/scene/component.h"
#include "platform/scene/registry.h"
#include "state/digits.h"

namespace gu {

class TimeDisp : public Component {
 public:
  GameObject* obj_cnt04 = nullptr;
  GameObject* obj_cnt03 = nullptr;
  GameObject* obj_cnt02 = nullptr;
  GameObject* obj_cnt01 = nullptr;
  DigitSprites digits;
  Sprite* img_cnt04 = nullptr;
  Sprite* img_cnt03 = nullptr;
  Sprite* img_cnt02 = nullptr;
  Sprite* img_cnt01 = nullptr;
  float second_disp = 0;

  void fields(Fields& f) override { digits.fields(f); }
  void lookups(Lookups& l) override {
    for (const char* name : {"sec10", "sec01", "msec10", "msec100"}) l.object(name);
  }
  void setUp() override;
  void frame() override;
  void func_TimeDisp();

  // Whether the countdown ran slower at any moment of this floor (the clear marks it).
  static bool slowed;
};

}  // namespace gu
