#include "stage/scroll_side.h"

#include "platform/core/engine.h"
#include "state/inisial.h"

namespace gu {

using namespace camera_track;

GameObject* Scroll_Side::camera() {
  return mainCamera ? mainCamera : engine().mainCamera();
}

void Scroll_Side::setUp() {
  obj_button = engine().find("Turn_Button");
  img_turn = obj_button ? obj_button->sprite() : nullptr;
}

void Scroll_Side::OnRD() {
  if (Inisial::popup_lock == 1 || Inisial::game_over == 1 || Inisial::game_goal == 1) return;
  GameObject* cam = camera();
  if (!cam) return;
  float x = cam->position().x;
  if (x <= kLeftEnd)
    direction = 1;
  else if (x >= kRightEnd)
    direction = 2;
}

void Scroll_Side::frame() {
  GameObject* cam = camera();
  if (!cam) return;
  Vec3 p = cam->position();
  if (direction == 2) {
    if (p.x >= kLeftEnd) {
      cam->setPosition({p.x - kStep, p.y, p.z});
    } else {
      direction = 0;
      if (img_turn) img_turn->setSprite(sp_right);
    }
  } else if (direction == 1) {
    if (p.x <= kRightEnd) {
      cam->setPosition({p.x + kStep, p.y, p.z});
    } else {
      direction = 0;
      if (img_turn) img_turn->setSprite(sp_left);
    }
  }
}

}  // namespace gu
