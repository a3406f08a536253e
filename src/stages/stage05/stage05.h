#pragma once
// Stage 5: rapid tapping. The player taps the loose manhole cover (tagged "hall") 80 times; the
// tap that brings the count to zero decides the stage. If the old woman is right over the
// manhole at that moment (the middle stretch of her approach), the cover gives way and she
// falls in; otherwise the cover jams and cannot be loosened again this attempt.
#include <string>

#include "platform/audio/audio.h"
#include "platform/scene/component.h"
#include "platform/scene/registry.h"
#include "stage/bba_run.h"
#include "state/digits.h"
#include "state/input_lock.h"

namespace gu::stage05 {

inline constexpr int kTapsNeeded = 80;
// How long after her fall the stage marks the goal once more and frees the reaction interval.
inline constexpr float kFallTime = 1.5f;

// The tap counter and the outcome of the last tap.
class Renda : public Component {
 public:
  std::string object_name;
  int renda_num = kTapsNeeded;
  GameObject* bba = nullptr;
  Animator* bba_anim = nullptr;
  GameObject* hall = nullptr;
  GameObject* obj_renda = nullptr;
  GameObject* obj_renda100 = nullptr;
  GameObject* obj_renda10 = nullptr;
  GameObject* obj_renda1 = nullptr;
  DigitSprites digits;
  SpriteRef hall_down;
  Sprite* img_renda100 = nullptr;
  Sprite* img_renda10 = nullptr;
  Sprite* img_renda1 = nullptr;
  Sprite* img_hall = nullptr;
  AudioSource bgm_sound;
  AudioSource counter_sound;
  AudioSource down_sound;
  AudioSource tap_sound;  // each counted tap: a tick, and the cover bounces
  float second = 0;

  void fields(Fields& f) override;
  void lookups(Lookups& l) override;
  void setUp() override;
  void frame() override;
  // Shows the taps still needed on the three digits.
  void func_RendaDisp();

 private:
  float bounce_ = 0;  // seconds of the cover's bounce still to run
  RapidTaps taps_;
  void countTap();
  void decide();
  void afterFall();
};

// Her approach (a small step every frame of a window), the hit area (where she stands over the
// manhole) and the stage's delayed unlock (timed with `second`).
class Bba05_Run : public Walker, public UnlockPoller {
 public:
  // 1 while she is over the manhole. Class-wide: it keeps its value across visits to the stage
  // until her first approach step writes it.
  static int hit_area;

  Bba05_Run() : Walker({false, nullptr}) {}
  void frame() override;
};

// The hit area for one approach window: 1 in the 60 % and 50 % windows, 0 in the other windows,
// unchanged (-1) outside them.
int hitAreaFor(int window);

}  // namespace gu::stage05
