#pragma once
// Floor indicators: two digit images, "floor_no10" (tens) and "floor_no1" (ones).
//   Floor_Disp   the current stage, drawn once at set-up (above the doors of every stage).
//   Elevator_Up  a ride: from the current stage, one floor up every 3 s, with no top floor
//                (from 100 on the tens image shows 0). It draws nothing for its first 3 s.
#include "platform/scene/component.h"
#include "platform/scene/registry.h"
#include "state/digits.h"

namespace gu {

inline constexpr float kFloorRideSeconds = 3.0f;

class Floor_Disp : public Component {
 public:
  GameObject* obj_floor10 = nullptr;
  GameObject* obj_floor1 = nullptr;
  DigitSprites digits;
  Sprite* img_floor10 = nullptr;
  Sprite* img_floor1 = nullptr;

  void fields(Fields& f) override { digits.fields(f); }
  void lookups(Lookups& l) override;
  void setUp() override;
  void func_FloorDisp();
};

class Elevator_Up : public Component {
 public:
  float second = 0;
  GameObject* obj_floor10 = nullptr;
  GameObject* obj_floor1 = nullptr;
  DigitSprites digits;
  Sprite* img_floor10 = nullptr;
  Sprite* img_floor1 = nullptr;
  int stage = 0;  // the floor shown: its own copy, counted past the top floor

  void fields(Fields& f) override { digits.fields(f); }
  void lookups(Lookups& l) override;
  void setUp() override;
  void frame() override;
  void func_FloorDisp();
};

// Tens and ones of a floor number on the two indicator images.
void drawFloor(int floor, Sprite* tens, Sprite* ones, const DigitSprites& digits);

}  // namespace gu
