/*
 * Runs the quiz as a loop between two components. Answer07_Put turns a tap into an answer, takes
 * popup_lock, stores the verdict in result_flg and raises item01_interval. Bba07_Run sees that
 * flag, lets the verdict play, then either sets the goal or puts up the next question and, after a
 * further wait, gives the lock back. The class-wide question_no is judged by the first and
 * advanced by the second.
 */
#include "stages/stage07/stage07.h"

#include "platform/anim/animator.h"
#include "platform/scene/engine_view.h"
#include "stage/bba_run.h"
#include "state/inisial.h"
#include "state/input_lock.h"
#include "state/objects.h"
#include "state/statics.h"

namespace gu::stage07 {

int Answer07_Put::question_no = 0;
int Answer07_Put::result_flg = 0;
namespace {
// The && chain registers question_no first and goes on to result_flg only if that call returned
// true.
[[maybe_unused]] const bool kRegistered =
    Statics::add("Answer07_Put", "question_no", &Answer07_Put::question_no) &&
    Statics::add("Answer07_Put", "result_flg", &Answer07_Put::result_flg);

// The answer button a tag names (1..3), or 0.
int buttonOf(const std::string& tag) {
  if (tag == "answer01") return 1;
  if (tag == "answer02") return 2;
  if (tag == "answer03") return 3;
  return 0;
}
}  // namespace

bool isRightAnswer(int button, int question) {
  switch (button) {
    case 1:
      // Phrased as "neither 1 nor 2" so that it also covers question 4, the value question_no
      // reaches after three right answers. On question 3, button 1 gives true and buttons 2 and 3
      // give false.
      return question != 1 && question != 2;
    case 2:
      return question == 1;
    case 3:
      return question == 2;
  }
  return false;
}

void Answer07_Put::fields(Fields& f) {
  f("bba", bba);
  f("question01_bar", question01_bar);
  f("question02_bar", question02_bar);
  f("question03_bar", question03_bar);
  f("answer01_btn", answer01_btn);
  f("answer02_btn", answer02_btn);
  f("answer03_btn", answer03_btn);
  f("answer01_sel", answer01_sel);
  f("answer02_sel", answer02_sel);
  f("answer03_sel", answer03_sel);
  f("answer01", answer01);
  f("answer02", answer02);
  f("answer03", answer03);
  f("ok_sound", ok_sound);
  f("ng_sound", ng_sound);
  f("tarai_sound", tarai_sound);
}

void Answer07_Put::setUp() {
  // The static outlives the component, so each visit has to start again at question 1.
  question_no = 1;
  bba_anim = bba ? bba->animator() : nullptr;
  img_answer01 = imageOf(answer01_btn);
  img_answer02 = imageOf(answer02_btn);
  img_answer03 = imageOf(answer03_btn);
  hide(question02_bar);
  hide(question03_bar);
}

void Answer07_Put::frame() {
  // Polled before the tap is looked at, because the returns below would skip it on every frame
  // without a tap.
  delayedUnlockPoll(second, engine().frameTime());
  auto tag = tapPick(engine());
  if (!tag) return;
  object_name = *tag;
  engine().log().write(object_name);
  if (Inisial::popup_lock == 1) return;
  // Tags that are not answer buttons give 0, which ends the frame here.
  if (int button = buttonOf(object_name)) answer(button);
}

void Answer07_Put::answer(int button) {
  // Taken at once so that a second tap cannot answer the same question. After a right answer
  // Bba07_Run::releaseLock() frees it; a wrong one does not lead there.
  Inisial::popup_lock = 1;
  Sprite* images[] = {img_answer01, img_answer02, img_answer03};
  const SpriteRef* pressed[] = {&answer01_sel, &answer02_sel, &answer03_sel};
  // Buttons count from 1 and the arrays from 0, so button 3 uses index 2.
  if (Sprite* img = images[button - 1]) img->setSprite(*pressed[button - 1]);
  if (isRightAnswer(button, question_no)) {
    ok_sound.play();
    result_flg = 0;
    if (bba_anim) bba_anim->setBool("ok_flg", true);
    Inisial::item01_interval = 1;
    // Charged straight to the shared stage clock: 20 s left become 15.
    Inisial::second -= kRightAnswerCost;
  } else {
    ng_sound.play();
    tarai_sound.play();
    result_flg = 1;
    if (bba_anim) bba_anim->setBool("ng_flg", true);
    Inisial::item01_interval = 1;
    // Stands the countdown still, so time cannot run out while the basin's verdict plays.
    Inisial::time_stop = 1;
    makeWinningMove();  // the basin falls on her: the floor is won
  }
  // Hiding all three saves asking which one is up; nextQuestion() shows the one that follows.
  for (GameObject* bar : {question01_bar, question02_bar, question03_bar}) hide(bar);
}

void Bba07_Run::fields(Fields& f) {
  Walker::fields(f);
  f("question01_bar", question01_bar);
  f("question02_bar", question02_bar);
  f("question03_bar", question03_bar);
  f("answer01_btn", answer01_btn);
  f("answer02_btn", answer02_btn);
  f("answer03_btn", answer03_btn);
  f("answer01", answer01);
  f("answer02", answer02);
  f("answer03", answer03);
}

void Bba07_Run::setUp() {
  Walker::setUp();
  img_answer01 = imageOf(answer01_btn);
  img_answer02 = imageOf(answer02_btn);
  img_answer03 = imageOf(answer03_btn);
}

void Bba07_Run::frame() {
  Walker::frame();
  // Both steps count in the same `second`, one after the other: verdict() runs it to 1.5 s and
  // zeroes it, then releaseLock() runs it to 1.5 s again. The buttons are thus locked for about 3
  // s after a right answer.
  verdict();
  releaseLock();
}

void Bba07_Run::verdict() {
  if (Inisial::item01_interval != 1) return;
  second += engine().frameTime();
  if (second < kVerdictTime) return;
  if (Answer07_Put::result_flg == 1) {
    Inisial::game_goal = 1;
    bgm_sound.stop();
  } else {
    nextQuestion();
  }
  // Lowered so that each answer is settled once; the zeroed time is also the starting point for
  // releaseLock().
  Inisial::item01_interval = 0;
  second = 0;
}

void Bba07_Run::nextQuestion() {
  if (bba_anim) bba_anim->setBool("ok_flg", false);
  ++Answer07_Put::question_no;
  Sprite* images[] = {img_answer01, img_answer02, img_answer03};
  const SpriteRef* rest[] = {&answer01, &answer02, &answer03};
  // Undoes the pressed look that answer() gave to the chosen button.
  for (int i = 0; i < 3; ++i)
    if (images[i]) images[i]->setSprite(*rest[i]);
  // Question 1's bar needs no case, since the number has just been raised to at least 2. At 4 no
  // bar is shown, yet the lock is still released.
  if (Answer07_Put::question_no == 3)
    show(question03_bar);
  else if (Answer07_Put::question_no == 2)
    show(question02_bar);
  lock_flg = 1;
}

void Bba07_Run::releaseLock() {
  if (lock_flg != 1) return;
  second += engine().frameTime();
  if (second >= kLockAfterVerdict) {
    Inisial::popup_lock = 0;
    lock_flg = 0;
    second = 0;
  }
}

void Answer07_Put::lookups(Lookups& l) {
  for (const char* tag : {"answer01", "answer02", "answer03"}) l.tag(tag);
  l.parameter(bba, "ok_flg");
  l.parameter(bba, "ng_flg");
}

void Bba07_Run::lookups(Lookups& l) {
  l.parameter(bba, "ok_flg");
}

}  // namespace gu::stage07
