/*
 * Plays out the use of an article on three old women and brings the two friends on stage.
 * Put11_Item::use looks the article up and either wins the stage or sets the friends' eat flag,
 * starts the first woman's reaction and takes the penalty. Each friend then watches runningSlot()
 * to clear her own flag. Her entrance runs on a separate clock, disp_second, and Bba11_Run02 sets
 * popup_lock until hers is done.
 */
#include "stages/stage11/stage11.h"

#include "platform/anim/animator.h"
#include "platform/scene/engine_view.h"
#include "stage/bba_run.h"
#include "stage/penalty.h"
#include "state/inisial.h"
#include "state/input_lock.h"
#include "state/objects.h"
#include "state/slots.h"

namespace gu {

using namespace stage11;

void Put11_Item::fields(Fields& f) {
  PutItem::fields(f);
  f("bba02", bba02);
  f("bba03", bba03);
  f("battle_sound", battle_sound);
  f("eat_sound", eat_sound);
}

void Put11_Item::lookups(Lookups& l) {
  PutItem::lookups(l);
  for (const GameObject* friendOf : {bba02, bba03}) l.parameter(friendOf, kEatFlag);
  // Her friends eat with her and stop on their own, on the one flag they know.
  if (const StageGoods* list = StageGoods::of(object().scene()))
    for (const Good& g : list->goods)
      if (g.kind() == Good::Role::Wrong && g.flag() != kEatFlag)
        l.fail("\"" + g.tag + "\" is shared by all three: its reaction must be \"" +
               std::string(kEatFlag) + "\"");
}

void Put11_Item::setUp() {
  PutItem::setUp();
  bba02_anim = bba02 ? bba02->animator() : nullptr;
  bba03_anim = bba03 ? bba03->animator() : nullptr;
}

void Put11_Item::use(const std::string& itemName) {
  if (slot() == 1) engine().log().write(kSlot1Log);
  const Good* good = goods() ? goods()->find(itemName) : nullptr;
  if (!good || good->kind() == Good::Role::None) return;
  if (good->kind() == Good::Role::Goal) {
    battle_sound.play();
    startReaction(good->flag());
    hide(bba02);
    hide(bba03);
    Inisial::time_stop = 1;
    makeWinningMove();
    return;
  }
  eat_sound.play();
  for (Animator* friendOf : {bba02_anim, bba03_anim})
    if (friendOf) friendOf->setBool(kEatFlag, true);
  startReaction(good->flag());
  penalty::take(good->penalty);
}

void Bba11_Friend::lookups(Lookups& l) {
  l.parameter(bba, kEatFlag);
}

void Bba11_Friend::frame() {
  Walker::frame();
  disp_second += engine().frameTime();
  if (disp_second >= kEntranceAt && bba && !walkIn()) inPlace();
  reaction();
}

// The three eat together and stop together: a friend's reaction ends in the frame the first
// woman ends hers (1.0 s after the use), and at the latest after her own 1.5 s.
void Bba11_Friend::reaction() {
  // A `second` above 0 with no running slot means the first woman has just finished, while 0 means
  // an idle frame. Example: the slot clears after 1.0 s, `second` is about 1.0, and the flag goes
  // off without waiting for 1.5.
  if (runningSlot() != 0) {
    second += engine().frameTime();
    if (second < kFriendReaction) return;
  } else if (second == 0) {
    return;
  }
  if (bba_anim) bba_anim->setBool(kEatFlag, false);
  second = 0;
}

void Bba11_Run02::setUp() {
  Bba11_Friend::setUp();
  Inisial::popup_lock = 1;
}

// Tests before stepping, so she may end up to one step past the limit: 0.65 moves to 0.55, and the
// next frame returns false.
bool Bba11_Run02::walkIn() {
  Vec3 p = bba->position();
  if (p.x < kRightStops) return false;
  bba->setPosition({p.x - kEntranceStep, p.y, p.z});
  return true;
}

// Called every frame once she is in place; lock_off makes the release happen once, so a popup_lock
// set later is left alone.
void Bba11_Run02::inPlace() {
  if (lock_off == 1) return;
  Inisial::popup_lock = 0;
  lock_off = 1;
}

bool Bba11_Run03::walkIn() {
  Vec3 p = bba->position();
  if (p.x > kLeftStops) return false;
  bba->setPosition({p.x + kEntranceStep, p.y, p.z});
  return true;
}

}  // namespace gu
