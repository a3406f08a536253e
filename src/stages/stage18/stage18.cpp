/*
 * Runs the small light, the thrown rubbish and the cleaner that meets them. They communicate
 * through Inisial::size_flg: the light sets it to small, rubbish thrown in that time raises it to
 * small for good, and the first walker's timer resets it only from plain small. The cleaner's
 * trigger hides a woman only in the small-for-good state, so the light must come before the
 * rubbish.
 */
#include "stages/stage18/stage18.h"

#include "platform/anim/animator.h"
#include "platform/physics/collider.h"
#include "platform/scene/engine_view.h"
#include "stage/bba_run.h"
#include "state/inisial.h"
#include "state/input_lock.h"
#include "state/objects.h"
#include "state/slots.h"

namespace gu {

using namespace stage18;

namespace {

void setSmall(std::initializer_list<Animator*> women, bool small) {
  for (Animator* a : women)
    if (a) a->setBool(kSmallFlag, small);
}

void declareSmall(Lookups& l, std::initializer_list<const GameObject*> women) {
  for (const GameObject* o : women) l.parameter(o, kSmallFlag);
}

Animator* animatorOf(GameObject* o) {
  return o ? o->animator() : nullptr;
}

}  // namespace

void getItem18::fields(Fields& f) {
  Shop::fields(f);
  f("gomi", gomi);
}

void getItem18::lookups(Lookups& l) {
  Shop::lookups(l);
  l.tag(kSmallLight);
  l.tag(kGomi);
}

void getItem18::setUp() {
  Shop::setUp();
  hide(gomi);
}

// Shop::frame is not called: the unlock poll and this stage's own two-slot purchase take its
// place.
void getItem18::frame() {
  delayedUnlockPoll(second, engine().frameTime());
  purchase();
}

// Two slots: with both full a pickup opens the popup and takes nothing. Picking up rubbish
// hides the rubbish on the floor; rubbish already thrown stays where it lies.
void getItem18::purchase() {
  const Good* good = pickedGood();
  // With nothing picked or too little money it ends here, without even the popup.
  if (!good || !canAfford(*good)) return;
  if (Inisial::item_num < kSlots) {
    fillSlot(*good);
    Inisial::all_money -= good->price;
  }
  openPurchasePopup();
}

void Put18_Item::fields(Fields& f) {
  PutItem::fields(f);
  f("bba02", bba02);
  f("bba03", bba03);
  f("rumba", rumba);
  f("gomi", gomi);
  f("small_sound", small_sound);
}

void Put18_Item::lookups(Lookups& l) {
  PutItem::lookups(l);
  l.tag(kSmallLight);
  l.tag(kGomi);
  declareSmall(l, {bba, bba02, bba03});
  l.parameter(rumba, kRunFlag);
}

void Put18_Item::setUp() {
  PutItem::setUp();
  bba02_anim = animatorOf(bba02);
  bba03_anim = animatorOf(bba03);
  rumba_anim = animatorOf(rumba);
}

void Put18_Item::use(const std::string& used) {
  // Leaves before the item is hidden, so an unknown item stays in its slot.
  if (used != kSmallLight && used != kGomi) return;
  if (item) item->hideWithChildren();
  if (used == kSmallLight) {
    small_sound.play();
    setSmall({bba_anim, bba02_anim, bba03_anim}, true);
    Inisial::size_flg = kSmall;
    // Starts smallTimer(), which watches the intervals of both slots, so the light works from
    // either.
    slotInterval(slot()) = 1;
  } else {
    put_sound.play();
    show(gomi);
    if (rumba_anim) rumba_anim->setBool(kRunFlag, true);
    // Thrown 4 s after the light, the rubbish finds them small and keeps them so. Thrown after
    // they have grown back, it leaves size_flg alone and the cleaner passes them by.
    if (Inisial::size_flg == kSmall) Inisial::size_flg = kSmallForGood;
  }
  Inisial::popup_lock = 1;
}

void Bba18_Run01::fields(Fields& f) {
  Walker::fields(f);
  f("bba02", bba02);
  f("bba03", bba03);
}

void Bba18_Run01::lookups(Lookups& l) {
  declareSmall(l, {bba, bba02, bba03});
}

void Bba18_Run01::setUp() {
  Walker::setUp();
  bba02_anim = animatorOf(bba02);
  bba03_anim = animatorOf(bba03);
}

void Bba18_Run01::frame() {
  Walker::frame();
  smallTimer();
}

void Bba18_Run01::smallTimer() {
  if (Inisial::item01_interval != 1 && Inisial::item02_interval != 1) return;
  second += engine().frameTime();
  // The lock test matters as much as the time: without it this branch would return on each frame
  // after the first second, and the growth below would never be reached.
  if (second >= kLockHold && Inisial::popup_lock == 1) {
    Inisial::popup_lock = 0;
    return;
  }
  // Small for good fails this test, so the shrink flag stays set on their animators.
  if (second >= kSmallTime && Inisial::size_flg == kSmall) {
    setSmall({bba_anim, bba02_anim, bba03_anim}, false);
    Inisial::item01_interval = 0;
    Inisial::item02_interval = 0;
    Inisial::size_flg = kNormal;
    // The next light then gets its full five seconds.
    second = 0;
  }
}

void Rumba_Catch::fields(Fields& f) {
  f("bba01", bba01);
  f("bba02", bba02);
  f("bba03", bba03);
  f("gomi", gomi);
  f("catch_sound", catch_sound);
}

void Rumba_Catch::lookups(Lookups& l) {
  for (const char* tag : kWomen) l.tag(tag);
  l.tag(kGomi);
}

void Rumba_Catch::triggerEnter(Collider& other) {
  if (stageDecided()) return;
  const std::string& tag = other.object->tag();
  GameObject* women[3] = {bba01, bba02, bba03};
  for (int i = 0; i < 3; ++i) {
    // The tag order matches the women array, so one index serves both. A woman touched at another
    // size is left alone.
    if (tag != kWomen[i] || Inisial::size_flg != kSmallForGood) continue;
    hide(women[i]);
    catch_sound.play();
    if (i == 2) Inisial::game_goal = 1;  // only the third one swept up wins
    return;
  }
  if (tag == kGomi) {
    hide(gomi);
    // Frees the lock taken by the throw when no small light is running to time it.
    Inisial::popup_lock = 0;
  }
}

}  // namespace gu
