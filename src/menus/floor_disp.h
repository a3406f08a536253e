#pragma once
// The floor indicator above the doors: the current stage, drawn once at set-up.
#include "platform/assets/registry.h"
#include "platform/core/component.h"
#include "state/digits.h"

namespace gu {

class Floor_Disp : public Component {
 public:
  GameObject* obj_floor10 = nullptr;
  GameObject* obj_floor1 = nullptr;
  DigitSprites digits;
  Sprite* img_floor10 = nullptr;
  Sprite* img_floor1 = nullptr;

  void fields(Fields& f) override { digits.fields(f); }
  void setUp() override;
  void func_FloorDisp();
};

// Tens and ones of a floor number on the two indicator images.
void drawFloor(int floor, Sprite* tens, Sprite* ones, const DigitSprites& digits);

}  // namespace gu
