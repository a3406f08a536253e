/*
 * Runs the tapping stage. Renda counts taps on the cover down from kTapsNeeded, while Bba05_Run
 * walks her and derives the static hit_area from the clock. Renda reads hit_area at the tap that
 * reaches zero: a hit stops time, starts her fall and raises item01_interval, which afterFall()
 * then times; a miss only swaps the cover's sprite.
 */
#include "stages/stage05/stage05.h"

#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/scene/engine_view.h"
#include "stage/bba_run.h"
#include "state/inisial.h"
#include "state/input_lock.h"
#include "state/objects.h"
#include "state/statics.h"

namespace gu::stage05 {

namespace {
constexpr float kBounceLength = 0.12f;  // seconds the cover bounces after a tap
constexpr float kBounceGrowth = 0.08f;  // how much larger it starts
}  // namespace

int Bba05_Run::hit_area = 0;
namespace {
// The constant exists for its initialiser: Statics::add runs during static initialisation, and the
// value itself is not read.
[[maybe_unused]] const bool kRegistered =
    Statics::add("Bba05_Run", "hit_area", &Bba05_Run::hit_area);
}  // namespace

void Renda::fields(Fields& f) {
  f("bba", bba);
  f("hall", hall);
  f("obj_renda", obj_renda);
  f("obj_renda100", obj_renda100);
  f("obj_renda10", obj_renda10);
  f("obj_renda1", obj_renda1);
  digits.fields(f);
  f("hall_down", hall_down);
  f("bgm_sound", bgm_sound);
  f("counter_sound", counter_sound);
  f("down_sound", down_sound);
  f("tap_sound", tap_sound);
}

void Renda::setUp() {
  bba_anim = bba ? bba->animator() : nullptr;
  img_renda100 = imageOf(obj_renda100);
  img_renda10 = imageOf(obj_renda10);
  img_renda1 = imageOf(obj_renda1);
  img_hall = imageOf(hall);
  for (GameObject* o : {obj_renda, obj_renda100, obj_renda10, obj_renda1}) hide(o);
  bgm_sound.play();
}

void Renda::frame() {
  if (auto tag = taps_.pick(engine())) {
    object_name = *tag;
    if (object_name == "hall" && Inisial::popup_lock != 1) countTap();
  }
  afterFall();
  if (bounce_ > 0 && hall) {
    // The growth shrinks in step with the time left: with 0.06 s of 0.12 s to go the scale is 1 +
    // 0.08 * 0.5 = 1.04. Clamping at 0 makes the last step land on exactly 1.
    bounce_ = std::max(0.0f, bounce_ - engine().frameTime());
    float s = engine().reducedMotion() ? 1 : 1 + kBounceGrowth * bounce_ / kBounceLength;
    hall->pose().scale = {s, s};
  }
}

void Renda::countTap() {
  tap_sound.play();
  bounce_ = kBounceLength;
  // Tested before the decrement, so this holds on the first tap: the counter appears and
  // func_RendaDisp() below draws 79 on it.
  if (renda_num == kTapsNeeded) {
    counter_sound.play();
    for (GameObject* o : {obj_renda, obj_renda100, obj_renda10, obj_renda1}) show(o);
  }
  --renda_num;
  func_RendaDisp();
  // Zero is passed once. After a miss further taps take the count below zero, so decide() is not
  // reached again.
  if (renda_num == 0) decide();
}

void Renda::decide() {
  if (Bba05_Run::hit_area != 1) {
    if (img_hall) img_hall->setSprite(hall_down);
    return;
  }
  bgm_sound.stop();
  down_sound.play();
  Inisial::time_stop = 1;
  // Starts the timer in afterFall(), which does nothing while this is not 1.
  Inisial::item01_interval = 1;
  hide(hall);
  if (bba_anim) bba_anim->setBool("down_flg", true);
  Inisial::game_goal = 1;
}

void Renda::afterFall() {
  if (Inisial::item01_interval != 1) return;
  second += engine().frameTime();
  engine().log().write("lalalalala");
  if (second >= kFallTime) {
    Inisial::game_goal = 1;
    Inisial::item01_interval = 0;
    second = 0;
  }
}

void Renda::func_RendaDisp() {
  drawDigits(renda_num, {img_renda100, img_renda10, img_renda1}, digits);
}

int hitAreaFor(int window) {
  if (window == 60 || window == 50) return 1;
  return window == 0 ? -1 : 0;
}

void Bba05_Run::frame() {
  // Polled ahead of the guard below, so the delayed unlock keeps running while time is stopped or
  // the stage is decided.
  delayedUnlockPoll(second, engine().frameTime());
  Walker::frame();
  if (Inisial::game_over == 1 || Inisial::game_goal == 1 || Inisial::time_stop == 1) return;
  int area = hitAreaFor(approach::window(Inisial::second, Inisial::all_time));
  if (area >= 0) hit_area = area;
}

void Renda::lookups(Lookups& l) {
  l.tag("hall");
  l.parameter(bba, "down_flg");
}

}  // namespace gu::stage05
