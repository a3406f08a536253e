#pragma once
// Stage 12: stop and go. Three old women walk towards the elevator side by side. The button
// tagged "koronda" holds all three (they freeze, the chant stops, the music pauses); the next
// tap lets them go again for 8 seconds of the countdown. The stage is cleared when the
// countdown runs out while they are held; if they are walking then, the game is over.
#include <string>

#include "platform/audio/audio.h"
#include "platform/scene/component.h"
#include "platform/scene/registry.h"
#include "stage/bba_run.h"
#include "state/input_lock.h"

namespace gu::stage12 {

// What letting them go again costs.
inline constexpr float kReleaseCost = 8.0f;
// The stage is cleared in a frame whose time left is at most this while they are held.
inline constexpr float kClearTime = 0.1f;

class Koronda_Btn : public Component, public UnlockPoller {
 public:
  // Class-wide: 1 while the women are held, 0 while they walk.
  static int koronda_flg;

  std::string object_name;
  float second = 0;
  GameObject* bba = nullptr;
  Animator* bba_anim = nullptr;
  GameObject* bba02 = nullptr;
  Animator* bba02_anim = nullptr;
  GameObject* bba03 = nullptr;
  Animator* bba03_anim = nullptr;
  GameObject* daruma = nullptr;
  GameObject* koronda_btn = nullptr;
  Sprite* img_koronda = nullptr;
  SpriteRef sp_koronda;
  SpriteRef sp_retry;
  AudioSource bgm_sound;

  void fields(Fields& f) override;
  void lookups(Lookups& l) override;
  void setUp() override;
  void frame() override;

 private:
  void hold();
  void release();
  void setStopped(bool stopped);
};

inline bool walking() {
  return Koronda_Btn::koronda_flg != 1;
}

// Her walk and her friends': fixed poses per window, standing while the button holds them.
inline constexpr Walker::Style kWalk{true, walking};

// The first woman's script also declares the clear.
class Bba12_Run01 : public Walker {
 public:
  Bba12_Run01() : Walker(kWalk) {}
  // Its bgm_sound is the stage's music, shared with Koronda_Btn: stopped at the clear.
  void frame() override;
};

}  // namespace gu::stage12
