/*
 * Runs the time stop and the sideways drag that win stage 10, through flags shared in Inisial.
 * put10_Item::use sets time_stop and item01_interval; while time_stop is 1, MagicHand_move follows
 * the pointer and, on touching her, passes mouse_touch on as stage10_catch_flg, which lets
 * Bba10_move set her x. Bba10_Run ends the stop after kStopLength and tests her x when the
 * countdown is nearly out.
 */
#include "stages/stage10/stage10.h"

#include <cmath>

#include "platform/anim/animator.h"
#include "platform/physics/collider.h"
#include "platform/scene/engine_view.h"
#include "stage/bba_run.h"
#include "state/inisial.h"
#include "state/input_lock.h"
#include "state/objects.h"

namespace gu {

using namespace stage10;

void put10_Item::fields(Fields& f) {
  PutItem::fields(f);
  f("magic_hand", magic_hand);
  f("bgm_sound", bgm_sound);
  f("time_stop_snd", time_stop_snd);
  f("error_snd", error_snd);
}

void put10_Item::lookups(Lookups& l) {
  PutItem::lookups(l);
  for (const char* name : {"Turn_Button", "item_back"}) l.object(name);
  l.tag(kStopwatch);
  l.parameter(bba, "bba_stop");
}

void put10_Item::setUp() {
  PutItem::setUp();
  turn_btn = find("Turn_Button");
  item_back = find("item_back");
}

// Counts the refusal shake down. In the frame shake_ reaches 0 or less, dx is 0, so the slot is
// back at rest before the early return stops further updates.
void put10_Item::frame() {
  if (shake_ <= 0 || !item) return;
  shake_ -= engine().frameTime();
  bool shaking = shake_ > 0 && !engine().reducedMotion();  // the refusal sound says it alone
  float dx = shaking ? kShakeWidth * std::sin(shake_ * kShakeRate) : 0.0f;
  item->pose().offset = {dx, 0};
}

void put10_Item::refused() {
  if (Inisial::item01 != kStopwatch || Inisial::item01_interval == 1) return;
  shake_ = kShakeLength;
  error_snd.play();
}

void put10_Item::use(const std::string& itemName) {
  if (itemName != kStopwatch) return;
  bgm_sound.stop();
  put_sound.play();
  time_stop_snd.play();
  if (bba_anim) bba_anim->setBool("bba_stop", true);
  hide(turn_btn);
  hide(item_back);
  Inisial::item01_interval = 1;
  Inisial::time_stop = 1;
  Inisial::second -= kStopCost;
  show(magic_hand);
  if (item) item->hideWithChildren();
}

void Bba10_Run::fields(Fields& f) {
  Walker::fields(f);
  f("magic_hand", magic_hand);
  f("time_stop_snd", time_stop_snd);
  f("shoutotsu_snd", shoutotsu_snd);
}

void Bba10_Run::lookups(Lookups& l) {
  l.parameter(bba, "bba_attach");
  l.parameter(bba, "bba_stop");
}

void Bba10_Run::setUp() {
  Walker::setUp();
  hide(magic_hand);
}

// The crash test comes before endStop(), so in the frame the stop ends time_stop still blocks it;
// she can crash from the next frame on.
void Bba10_Run::frame() {
  Walker::frame();
  if (Inisial::game_over != 1 && Inisial::game_goal != 1 && Inisial::time_stop != 1) crashIfAside();
  endStop();
}

// Both edges count as aside: with 0.1 s left, x = -2.0 or 1.0 crashes, while -1.9 returns early.
// While game_goal is 1, frame() does not call this again, so her scale is not multiplied a second
// time.
void Bba10_Run::crashIfAside() {
  if (!bba || Inisial::second > kCrashWindow) return;
  float x = bba->position().x;
  if (x > kAsideLeft && x < kAsideRight) return;
  Vec3 s = bba->localScale();
  bba->setLocalScale({s.x * kCrashGrowth, s.y * kCrashGrowth, s.z});
  Inisial::game_goal = 1;
  if (bba_anim) bba_anim->setBool("bba_attach", true);
  bgm_sound.stop();
  shoutotsu_snd.play();
  Inisial::item01_interval = 0;
  second = 0;
}

// item01_interval marks a running stop, so time is added here only then; clearing it at the end
// keeps the music from being started again every frame.
void Bba10_Run::endStop() {
  if (Inisial::item01_interval != 1) return;
  second += engine().frameTime();
  if (second < kStopLength) return;
  hide(magic_hand);
  if (bba_anim) bba_anim->setBool("bba_stop", false);
  time_stop_snd.stop();
  bgm_sound.play();
  Inisial::time_stop = 0;
  Inisial::item01_interval = 0;
}

void MagicHand_move::fields(Fields& f) {
  f("magic_hand", magic_hand);
}

void MagicHand_move::lookups(Lookups& l) {
  l.tag("bba01");
}

void MagicHand_move::followPointer() {
  Vec2 at = engine().screenToWorld(engine().pointerPosition());
  object().setPosition({at.x, at.y, 0});
}

void MagicHand_move::pointerDown() {
  if (Inisial::time_stop != 1) return;
  followPointer();
  mouse_touch = kHeld;
}

void MagicHand_move::pointerDrag() {
  if (Inisial::time_stop != 1) return;
  followPointer();
}

void MagicHand_move::pointerUp() {
  if (Inisial::time_stop != 1) return;
  followPointer();
  mouse_touch = kReleased;
}

// An untouched hand (0) writes nothing, so merely overlapping her does not catch her.
void MagicHand_move::triggerStay(Collider& other) {
  if (other.object->tag() != "bba01") return;
  if (mouse_touch == kHeld || mouse_touch == kReleased) Inisial::stage10_catch_flg = mouse_touch;
}

void Bba10_move::frame() {
  if (Inisial::stage10_catch_flg != kHeld || Inisial::time_stop != 1) return;
  float x = engine().screenToWorld(engine().pointerPosition()).x;
  Vec3 p = object().position();
  object().setPosition({x, p.y, 0});
}

}  // namespace gu
