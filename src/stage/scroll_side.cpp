#include "stage/scroll_side.h"

#include "platform/scene/engine_view.h"
#include "state/inisial.h"
#include "state/input_lock.h"
#include "state/statics.h"

namespace gu {

using namespace camera_track;

int Scroll_Side::camera_pan = 0;
static const bool kCameraPanListed =
    Statics::add("Scroll_Side", "camera_pan", &Scroll_Side::camera_pan);

namespace camera_track {

namespace {
const void* panOwner = nullptr;
}  // namespace

bool beginPan(const void* owner, int direction) {
  if (panOwner && panOwner != owner) return false;
  panOwner = owner;
  Scroll_Side::camera_pan = direction;
  return true;
}

void endPan(const void* owner) {
  if (panOwner != owner) return;
  panOwner = nullptr;
  Scroll_Side::camera_pan = 0;
}

void freeTrack() {
  panOwner = nullptr;
  Scroll_Side::camera_pan = 0;
}

}  // namespace camera_track

GameObject* Scroll_Side::camera() {
  return mainCamera ? mainCamera : engine().mainCamera();
}

void Scroll_Side::setUp() {
  obj_button = find("Turn_Button");
  img_turn = obj_button ? obj_button->sprite() : nullptr;
}

void Scroll_Side::OnRD() {
  // Decided from the winning move on, not only from the goal: the doors close in view.
  if (Inisial::popup_lock == 1 || stageDecided()) return;
  GameObject* cam = camera();
  if (!cam) return;
  float x = cam->position().x;
  int wanted = x <= kLeftEnd ? 1 : x >= kRightEnd ? 2 : 0;
  if (wanted != 0 && beginPan(this, wanted)) direction = wanted;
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
      endPan(this);
      if (img_turn) img_turn->setSprite(sp_right);
    }
  } else if (direction == 1) {
    if (p.x <= kRightEnd) {
      cam->setPosition({p.x + kStep, p.y, p.z});
    } else {
      direction = 0;
      endPan(this);
      if (img_turn) img_turn->setSprite(sp_left);
    }
  }
}

}  // namespace gu
