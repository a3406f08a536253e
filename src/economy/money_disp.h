#pragma once
// The coin balance as five digits, redrawn in the frame after it changes. A stage clear's
// payout counts up into it over a second, with a coin tick now and then; the balance itself
// changes at once.
#include "platform/audio/audio.h"
#include "platform/scene/component.h"
#include "platform/scene/registry.h"
#include "state/digits.h"

namespace gu {

class MoneyDisp : public Component {
 public:
  GameObject* obj_cnt05 = nullptr;
  GameObject* obj_cnt04 = nullptr;
  GameObject* obj_cnt03 = nullptr;
  GameObject* obj_cnt02 = nullptr;
  GameObject* obj_cnt01 = nullptr;
  DigitSprites digits;
  Sprite* img_cnt05 = nullptr;
  Sprite* img_cnt04 = nullptr;
  Sprite* img_cnt03 = nullptr;
  Sprite* img_cnt02 = nullptr;
  Sprite* img_cnt01 = nullptr;
  int now_money = 0;
  AudioSource tick_sound;

  void fields(Fields& f) override {
    digits.fields(f);
    f("tick_sound", tick_sound);
  }
  void lookups(Lookups& l) override;
  void setUp() override;
  void frame() override;
  void func_MoneyDisp();

 private:
  void draw(int value);
  void countUp();
  int countFrom_ = 0;
  float counting_ = -1;  // seconds into a payout's count, or below 0
  int ticks_ = 0;
};

}  // namespace gu
