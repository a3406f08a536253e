/*
 * Runs a ring test: the player taps the button for the side the gap in the ring points to. tap()
 * turns a tag into a direction index, and answer() shows the verdict, sets popup_lock and next_flg
 * and updates the counts. pause() then waits kVerdictPause before it either loads the game-over
 * scene or has nextRing() draw the next ring and reopens input. question_no rises only on right
 * answers and sets the ring's size, until kClearQuestion wins the stage.
 */
#include "stages/stage13/stage13.h"

#include "platform/anim/animator.h"
#include "platform/scene/engine_view.h"
#include "platform/services/random.h"
#include "stage/bba_run.h"
#include "state/inisial.h"
#include "state/input_lock.h"
#include "state/objects.h"

namespace gu::stage13 {

namespace {
// Button tags in direction order: up, right, down, left.
const char* const kTags[4] = {"ue", "migi", "shita", "hidari"};

// The index returned here also picks from kAngles, rest, pressed and images, so all five tables
// must keep the same order. An unknown tag gives -1, which tap() ignores.
int directionOf(const std::string& tag) {
  for (int d = 0; d < 4; ++d)
    if (tag == kTags[d]) return d;
  return -1;
}
}  // namespace

float ringAngle(int direction) {
  // Right and down are a few degrees off the axis, so the gap never lines up exactly.
  static const float kAngles[4] = {90, 3, -88, -180};
  return direction >= 0 && direction < 4 ? kAngles[direction] : 0;
}

// Question 2 gives 1.6 and question 9 gives 0.2; outside 2 to 9 the 0 tells nextRing() to leave
// the ring's scale as it is.
float ringScale(int question) {
  static const float kScales[8] = {1.6f, 1.4f, 1.2f, 1.0f, 0.8f, 0.6f, 0.4f, 0.2f};
  return question >= 2 && question <= 9 ? kScales[question - 2] : 0;
}

void Muki_Touch::fields(Fields& f) {
  f("bba", bba);
  f("maru", maru);
  f("maru_back", maru_back);
  f("ue", ue);
  f("migi", migi);
  f("shita", shita);
  f("hidari", hidari);
  f("sp_back_15", sp_back_15);
  f("sp_back_01", sp_back_01);
  f("sp_back_ok", sp_back_ok);
  f("sp_back_ng", sp_back_ng);
  f("sp_back_shiro", sp_back_shiro);
  f("sp_ue", sp_ue);
  f("sp_migi", sp_migi);
  f("sp_shita", sp_shita);
  f("sp_hidari", sp_hidari);
  f("sp_ue02", sp_ue02);
  f("sp_migi02", sp_migi02);
  f("sp_shita02", sp_shita02);
  f("sp_hidari02", sp_hidari02);
  f("ok_sound", ok_sound);
  f("ng_sound", ng_sound);
  f("close_sound", close_sound);
  f("bgm_sound", bgm_sound);
}

void Muki_Touch::setUp() {
  question_no = 1;
  next_flg = 0;
  bba_anim = bba ? bba->animator() : nullptr;
  img_maru_back = imageOf(maru_back);
  img_ue = imageOf(ue);
  img_migi = imageOf(migi);
  img_shita = imageOf(shita);
  img_hidari = imageOf(hidari);
  drawDirection();
  bgm_sound.play();
}

// pause() runs before tap(), so the pause after an answer begins in the next frame.
void Muki_Touch::frame() {
  delayedUnlockPoll(second, engine().frameTime());
  if (next_flg == 1) pause();
  tap();
}

void Muki_Touch::pause() {
  second += engine().frameTime();
  if (second < kVerdictPause) return;
  if (ng_cnt == kLosingWrongAnswer) {
    Inisial::game_over = 1;
    engine().loadScene("gameover");
    return;
  }
  nextRing();
  const SpriteRef* rest[4] = {&sp_ue, &sp_migi, &sp_shita, &sp_hidari};
  for (int d = 0; d < 4; ++d)
    if (Sprite* img = buttonImage(d)) img->setSprite(*rest[d]);
  Inisial::popup_lock = 0;
  next_flg = 0;
  second = 0;
}

// After a wrong answer ok_flg is 0, so a new direction is drawn and the size stays. The first
// right answer raises question_no from 1 to 2, and the ring is scaled to 1.6. The ring is shown at
// the top because the clear has to hide it again further down.
void Muki_Touch::nextRing() {
  drawDirection();
  show(maru);
  if (img_maru_back) img_maru_back->setSprite(sp_back_shiro);
  if (ok_flg != 1) return;
  engine().log().write("正解！" + std::to_string(question_no));
  if (float s = ringScale(question_no); s > 0 && maru) {
    Vec3 scale = maru->localScale();
    maru->setLocalScale({s, s, scale.z});
  }
  if (question_no == kClearQuestion) {
    if (img_maru_back) img_maru_back->setSprite(sp_back_15);
    hide(maru);
    Inisial::game_goal = 1;
    bgm_sound.stop();
  }
  ok_flg = 0;
}

void Muki_Touch::tap() {
  auto tag = tapPick(engine());
  if (!tag) return;
  object_name = *tag;
  if (Inisial::popup_lock == 1) return;
  // The test is over once the stage is decided: answers after the clear no longer count.
  if (Inisial::game_goal == 1 || Inisial::game_over == 1) return;
  int chosen = directionOf(object_name);
  if (chosen >= 0) answer(chosen);
}

// popup_lock blocks further taps until pause() clears it, so one ring takes one answer.
void Muki_Touch::answer(int chosen) {
  hide(maru);
  const SpriteRef* pressed[4] = {&sp_ue02, &sp_migi02, &sp_shita02, &sp_hidari02};
  if (Sprite* img = buttonImage(chosen)) img->setSprite(*pressed[chosen]);
  Inisial::popup_lock = 1;
  next_flg = 1;
  if (chosen == direction) {
    if (img_maru_back) img_maru_back->setSprite(sp_back_ok);
    ok_sound.play();
    ok_flg = 1;
    ++question_no;
  } else {
    if (img_maru_back) img_maru_back->setSprite(sp_back_ng);
    ng_sound.play();
    ++ng_cnt;
    // Comes after the ordinary wrong-answer picture, so that the losing answer's picture replaces
    // it.
    if (ng_cnt == kLosingWrongAnswer && img_maru_back) img_maru_back->setSprite(sp_back_01);
  }
}

void Muki_Touch::drawDirection() {
  direction = engine().random().range(0, 4);
  if (!maru) return;
  Vec3 r = maru->rotation();
  maru->setRotation({r.x, r.y, ringAngle(direction)});
}

Sprite* Muki_Touch::buttonImage(int d) const {
  Sprite* images[4] = {img_ue, img_migi, img_shita, img_hidari};
  return d >= 0 && d < 4 ? images[d] : nullptr;
}

}  // namespace gu::stage13
