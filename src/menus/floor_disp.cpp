/*
 * Shows a floor number on two digit images through drawFloor. Floor_Disp hands it the record's
 * stage, while Elevator_Up counts up a copy of its own and so leaves the record unchanged.
 */
#include "menus/floor_disp.h"

#include "platform/scene/engine_view.h"
#include "state/inisial.h"
#include "state/objects.h"

namespace gu {

// Floor 7 gives the digits 0 and 7, floor 12 gives 1 and 2. An image that is null is skipped.
void drawFloor(int floor, Sprite* tens, Sprite* ones, const DigitSprites& digits) {
  if (tens) tens->setSprite(digits.forDigit(floor / 10));
  if (ones) ones->setSprite(digits.forDigit(floor % 10));
}

void Floor_Disp::setUp() {
  obj_floor10 = find("floor_no10");
  obj_floor1 = find("floor_no1");
  img_floor10 = imageOf(obj_floor10);
  img_floor1 = imageOf(obj_floor1);
  engine().log().write(std::to_string(Inisial::stage));
  func_FloorDisp();
}

void Floor_Disp::func_FloorDisp() {
  drawFloor(Inisial::stage, img_floor10, img_floor1, digits);
}

void Elevator_Up::setUp() {
  stage = Inisial::stage;
  obj_floor10 = find("floor_no10");
  obj_floor1 = find("floor_no1");
  img_floor10 = imageOf(obj_floor10);
  img_floor1 = imageOf(obj_floor1);
}

void Elevator_Up::frame() {
  second += engine().frameTime();
  if (second >= kFloorRideSeconds) {
    stage += 1;
    func_FloorDisp();
    // Starts again from 0, so time beyond the 3 s is dropped and a long frame still climbs one
    // floor.
    second = 0;
  }
}

void Elevator_Up::func_FloorDisp() {
  drawFloor(stage, img_floor10, img_floor1, digits);
}

namespace {
void declareFloorDigits(Lookups& l) {
  l.object("floor_no10");
  l.object("floor_no1");
}
}  // namespace

void Floor_Disp::lookups(Lookups& l) {
  declareFloorDigits(l);
}

void Elevator_Up::lookups(Lookups& l) {
  declareFloorDigits(l);
}

}  // namespace gu
