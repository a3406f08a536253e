#pragma once
// Stage 13: the eye test. While three old women walk towards the elevator, a ring with a gap
// is turned up, right, down or left, and the player taps the matching direction button. Each
// right answer shows a smaller ring; the ninth clears the stage. The third wrong answer ends
// the game a second later, whatever time is left.
#include <string>

#include "platform/audio/audio.h"
#include "platform/scene/component.h"
#include "platform/scene/registry.h"
#include "stage/bba_run.h"
#include "state/input_lock.h"

namespace gu::stage13 {

// The verdict stays on the panel this long before the next ring.
inline constexpr float kVerdictPause = 1.0f;
inline constexpr int kLosingWrongAnswer = 3;
// question_no once the ninth right answer is in.
inline constexpr int kClearQuestion = 10;

// The ring's angle for a direction (0 up, 1 right, 2 down, 3 left), the gap pointing right at 0.
float ringAngle(int direction);
// The ring's size for the question that follows a right answer (2..9); 0 for any other.
float ringScale(int question);

class Muki_Touch : public Component, public UnlockPoller {
 public:
  std::string object_name;
  float second = 0;
  GameObject* bba = nullptr;
  Animator* bba_anim = nullptr;
  GameObject* maru = nullptr;
  GameObject* maru_back = nullptr;
  GameObject* ue = nullptr;
  GameObject* migi = nullptr;
  GameObject* shita = nullptr;
  GameObject* hidari = nullptr;
  Sprite* img_maru_back = nullptr;
  Sprite* img_ue = nullptr;
  Sprite* img_migi = nullptr;
  Sprite* img_shita = nullptr;
  Sprite* img_hidari = nullptr;
  SpriteRef sp_back_15;
  SpriteRef sp_back_01;
  SpriteRef sp_back_ok, sp_back_ng;
  SpriteRef sp_back_shiro;
  SpriteRef sp_ue, sp_migi, sp_shita, sp_hidari;
  SpriteRef sp_ue02, sp_migi02, sp_shita02, sp_hidari02;
  int next_flg = 0;
  int ok_flg = 0;
  int ng_cnt = 0;
  AudioSource ok_sound, ng_sound, close_sound, bgm_sound;
  int question_no = 1;
  int direction = 0;

  void fields(Fields& f) override;
  void setUp() override;
  void frame() override;

 private:
  void pause();
  void nextRing();
  void tap();
  void answer(int chosen);
  void drawDirection();
  Sprite* buttonImage(int direction) const;
};

// Her walk and her friends': a small step every frame of a window. The first one
// ("Bba13_Run01") carries the stage's music, shared with Muki_Touch.
inline constexpr Walker::Style kWalk{false, nullptr};

}  // namespace gu::stage13
