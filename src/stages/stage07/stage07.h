#pragma once
// Stage 7: the quiz. The old woman is on a quiz show and the player presses the answer buttons
// for her. A right answer pleases her, costs 5 seconds and brings the next question; a wrong
// answer drops a basin on her head and clears the stage. The player wins by answering wrong.
#include <array>
#include <string>

#include "platform/audio/audio.h"
#include "platform/scene/component.h"
#include "platform/scene/registry.h"
#include "stage/bba_run.h"
#include "state/input_lock.h"

namespace gu::stage07 {

// What a right answer costs, and how long each verdict plays before the quiz moves on.
inline constexpr float kRightAnswerCost = 5.0f;
inline constexpr float kVerdictTime = 1.5f;
// After a right answer the buttons stay locked this much longer than the verdict.
inline constexpr float kLockAfterVerdict = 1.5f;

// Whether answer button 1..3 is right for the question on show (1..3, or 4 once all three
// were answered right): button 2 on question 1, button 3 on question 2, button 1 otherwise.
bool isRightAnswer(int button, int question);

// The answer buttons and the verdict; also the stage's delayed unlock.
class Answer07_Put : public Component, public UnlockPoller {
 public:
  // Class-wide: the question on show, and the last verdict (1 wrong, 0 right).
  static int question_no;
  static int result_flg;

  std::string object_name;
  float second = 0;
  GameObject* bba = nullptr;
  Animator* bba_anim = nullptr;
  GameObject* question01_bar = nullptr;
  GameObject* question02_bar = nullptr;
  GameObject* question03_bar = nullptr;
  GameObject* answer01_btn = nullptr;
  GameObject* answer02_btn = nullptr;
  GameObject* answer03_btn = nullptr;
  Sprite* img_answer01 = nullptr;
  Sprite* img_answer02 = nullptr;
  Sprite* img_answer03 = nullptr;
  SpriteRef answer01_sel, answer02_sel, answer03_sel;
  SpriteRef answer01, answer02, answer03;
  AudioSource ok_sound;
  AudioSource ng_sound;
  AudioSource tarai_sound;

  void fields(Fields& f) override;
  void lookups(Lookups& l) override;
  void setUp() override;
  void frame() override;

 private:
  void answer(int button);
};

// Her approach (a small step every frame of a window), which starts the stage music, and what
// follows each answer (timed with `second`): the clear after a wrong one, the next question
// after a right one.
class Bba07_Run : public Walker {
 public:
  GameObject* question01_bar = nullptr;
  GameObject* question02_bar = nullptr;
  GameObject* question03_bar = nullptr;
  GameObject* answer01_btn = nullptr;
  GameObject* answer02_btn = nullptr;
  GameObject* answer03_btn = nullptr;
  Sprite* img_answer01 = nullptr;
  Sprite* img_answer02 = nullptr;
  Sprite* img_answer03 = nullptr;
  SpriteRef answer01, answer02, answer03;
  int lock_flg = 0;

  Bba07_Run() : Walker({false, nullptr, true}) {}
  void fields(Fields& f) override;
  void lookups(Lookups& l) override;
  void setUp() override;
  void frame() override;

 private:
  void verdict();
  void nextQuestion();
  void releaseLock();
};

}  // namespace gu::stage07
