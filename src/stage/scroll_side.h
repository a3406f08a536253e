#pragma once
// The turn button of the wide stages: slides the main camera from one end of its track to the
// other, 0.15 units a frame.
#include "platform/scene/component.h"
#include "platform/scene/registry.h"

namespace gu {

namespace camera_track {
inline constexpr float kLeftEnd = -0.11f;
inline constexpr float kRightEnd = 7.5f;
inline constexpr float kStep = 0.15f;

// One pan at a time on the track, whichever script moves the camera: a pan that has started runs
// to its end, and another mover waits. beginPan is true while `owner` holds the track (asking
// again is fine); endPan gives it up. A stage scene starts with the track free.
bool beginPan(const void* owner, int direction);
void endPan(const void* owner);
void freeTrack();

// One frame of `owner`'s pan towards an end (1 right, 2 left): a step, or once past that end the
// track given up. True in the frame the pan ends.
bool panStep(const void* owner, GameObject& camera, int direction);

// The camera a script was given (its "mainCamera" field), or the scene's main camera.
GameObject* cameraOf(const Component& self, GameObject* given);
}  // namespace camera_track

class Scroll_Side : public Component {
 public:
  // Class-wide: the pan under way on the camera track (0 none, 1 right, 2 left), whichever
  // script moves the camera (camera_track::beginPan).
  static int camera_pan;

  GameObject* mainCamera = nullptr;
  int direction = 0;  // 0 standing, 1 moving right, 2 moving left
  GameObject* obj_button = nullptr;
  Sprite* img_turn = nullptr;
  SpriteRef sp_left, sp_right;

  void fields(Fields& f) override {
    f("mainCamera", mainCamera);
    f("sp_left", sp_left);
    f("sp_right", sp_right);
  }
  void handlers(Handlers& h) override { h("OnRD", &Scroll_Side::OnRD); }
  void sceneStart() override { camera_track::freeTrack(); }
  void lookups(Lookups& l) override { l.object("Turn_Button"); }
  void setUp() override;
  void frame() override;
  void OnRD();
};

}  // namespace gu
