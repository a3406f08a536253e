#pragma once
// Stage 20: swatting the UFO. No one walks towards the doors: she flies around in a UFO that
// jumps to a new place and size every 0.5 s, and a swatter jumps to wherever the screen is
// pressed. Five hits bring the UFO down and the last floor is cleared, which leads to the
// ending. The shop sells nothing here; it stays as the scene's delayed-unlock poller.
#include <vector>

#include "platform/audio/audio.h"
#include "platform/scene/component.h"
#include "platform/scene/registry.h"
#include "state/digits.h"

namespace gu {

namespace stage20 {

inline constexpr int kHitsNeeded = 5;
inline constexpr float kSwatLength = 0.5f;  // seconds the swatter stays out after a press
inline constexpr float kParkedX = 100.0f;   // where the swatter waits, far off screen
inline constexpr float kJumpEvery = 0.5f;   // seconds between the UFO's jumps
inline constexpr float kJumpX = 1.8f;       // the UFO lands within x -1.8 .. 1.8
inline constexpr float kJumpY = 2.7f;       // ... and y -2.7 .. 2.7
inline constexpr float kSmallest = 0.1f;    // its scale lies between these
inline constexpr float kLargest = 0.3f;

}  // namespace stage20

// The swatter: every press brings it out where the pointer went down for 0.5 s; touching the
// UFO counts a hit, and the last hit hides the UFO and meets the goal. The first press shows
// the counter of hits still needed.
class Attach_Ufo : public Component {
 public:
  float Pos_x = 0;
  GameObject* haetataki = nullptr;
  GameObject* ufo = nullptr;
  Sprite* img_haetataki = nullptr;
  SpriteRef sp_attach01;  // at rest
  SpriteRef sp_attach02;  // striking
  GameObject* obj_renda = nullptr;
  GameObject* obj_renda100 = nullptr;
  GameObject* obj_renda10 = nullptr;
  GameObject* obj_renda1 = nullptr;
  DigitSprites digits;
  Sprite* img_renda100 = nullptr;
  Sprite* img_renda10 = nullptr;
  Sprite* img_renda1 = nullptr;
  Sprite* img_hall = nullptr;
  int mouse_touch = 0;  // 1 while the swatter is out
  float second = 0;     // time the swatter has been out
  int hit_num = stage20::kHitsNeeded;
  int disp_flg = 0;  // 1 once the counter has been shown
  AudioSource counter_sound;
  AudioSource hit_sound;
  AudioSource bgm_sound;

  void fields(Fields& f) override;
  void lookups(Lookups& l) override;
  void setUp() override;
  void frame() override;
  void triggerEnter(Collider& other) override;
  void func_HitDisp();

 private:
  GameObject* swatter();
  void park();
};

// The UFO with her inside: every 0.5 s a new random place and size.
class Ufo_Run : public Component {
 public:
  GameObject* ufo_bba = nullptr;
  float ufo_x = 0;
  float ufo_y = 0;
  float bba_scale = 0;
  float second = 0;

  void fields(Fields& f) override;
  void frame() override;

 private:
  float randomSigned(float magnitude);
};

}  // namespace gu
