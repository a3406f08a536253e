/*
 * Slides the camera along its track under a single-owner lock. OnRD picks a direction and claims
 * the track; frame() then advances through panStep until the track is released and the button's
 * picture is swapped.
 */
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
  // The owner itself may ask again, which replaces the direction.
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
  // panOwner outlives a scene, so a pan cut short by a scene change would otherwise block other
  // owners.
  panOwner = nullptr;
  Scroll_Side::camera_pan = 0;
}

bool panStep(const void* owner, GameObject& camera, int direction) {
  Vec3 p = camera.position();
  bool left = direction == 2;
  // Steps past the end, not onto it: going right, 7.45 becomes 7.60, and the next call ends the
  // pan without moving. OnRD relies on this to recognise an end.
  if (left ? p.x >= kLeftEnd : p.x <= kRightEnd) {
    camera.setPosition({p.x + (left ? -kStep : kStep), p.y, p.z});
    return false;
  }
  endPan(owner);
  return true;
}

GameObject* cameraOf(const Component& self, GameObject* given) {
  return given ? given : self.engine().mainCamera();
}

}  // namespace camera_track

void Scroll_Side::setUp() {
  obj_button = find("Turn_Button");
  img_turn = obj_button ? obj_button->sprite() : nullptr;
}

void Scroll_Side::OnRD() {
  // Decided from the winning move on, not only from the goal: the doors close in view.
  if (Inisial::popup_lock == 1 || stageDecided()) return;
  GameObject* cam = cameraOf(*this, mainCamera);
  if (!cam) return;
  float x = cam->position().x;
  // Between the ends this gives 0 and the press is ignored.
  int wanted = x <= kLeftEnd ? 1 : x >= kRightEnd ? 2 : 0;
  if (wanted != 0 && beginPan(this, wanted)) direction = wanted;
}

void Scroll_Side::frame() {
  GameObject* cam = cameraOf(*this, mainCamera);
  if (!cam || (direction != 1 && direction != 2)) return;
  if (!panStep(this, *cam, direction)) return;
  if (img_turn) img_turn->setSprite(direction == 2 ? sp_right : sp_left);
  direction = 0;
}

}  // namespace gu
