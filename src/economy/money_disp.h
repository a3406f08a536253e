#pragma once
// The coin balance as five digits, redrawn in the frame after it changes.
#include "platform/assets/registry.h"
#include "platform/core/component.h"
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

  void fields(Fields& f) override { digits.fields(f); }
  void lookups(Lookups& l) override;
  void setUp() override;
  void frame() override;
  void func_MoneyDisp();
};

}  // namespace gu
