/*
 * Runs the capsules and the winning ball. A thrown capsule sets its slot's interval to 1;
 * getItem15 finds that slot through runningSlot() and times the change. Inisial::poke_flg records
 * that a capsule has been thrown, which tells the next throw which set of figures to clear away.
 */
#include "stages/stage15/stage15.h"

#include "platform/anim/animator.h"
#include "platform/scene/engine_view.h"
#include "stage/bba_run.h"
#include "state/inisial.h"
#include "state/objects.h"
#include "state/slots.h"

namespace gu {

using namespace stage15;

namespace stage15 {

bool isCapsule(const std::string& item) {
  for (const char* capsule : kCapsules)
    if (item == capsule) return true;
  return false;
}

}  // namespace stage15

namespace {

void hideAll(std::initializer_list<GameObject*> objects) {
  for (GameObject* o : objects) hide(o);
}

void showAll(std::initializer_list<GameObject*> objects) {
  for (GameObject* o : objects) show(o);
}

}  // namespace

void getItem15::fields(Fields& f) {
  Shop::fields(f);
  f("bba", bba);
  f("bba02", bba02);
  f("bba03", bba03);
  f("capsele", capsele);
  f("pika_bba", pika_bba);
  f("pika_bba02", pika_bba02);
  f("pika_bba03", pika_bba03);
}

void getItem15::lookups(Lookups& l) {
  Shop::lookups(l);
  for (const char* capsule : kCapsules) l.tag(capsule);
  l.tag(kBall);
}

void getItem15::setUp() {
  Shop::setUp();
  bba_anim = bba ? bba->animator() : nullptr;
  hideAll({capsele, pika_bba, pika_bba02, pika_bba03});
}

void getItem15::frame() {
  Shop::frame();
  capsuleTimer();
}

// Returns before touching `second` while no slot is running, which leaves the clock to the poll.
// With 0.5 s frames from 0, the fifth reaches 2.5 and brings out the changed figures; the interval
// and the clock then go back to 0 for the next capsule.
void getItem15::capsuleTimer() {
  int slot = runningSlot();
  if (!slot) return;
  second += engine().frameTime();
  if (second < kCapsuleTime) return;
  hide(capsele);
  showAll({pika_bba, pika_bba02, pika_bba03});
  slotInterval(slot) = 0;
  second = 0;
}

void Put15_Item::fields(Fields& f) {
  PutItem::fields(f);
  f("bba02", bba02);
  f("bba03", bba03);
  f("capsele", capsele);
  f("pika_bba", pika_bba);
  f("pika_bba02", pika_bba02);
  f("pika_bba03", pika_bba03);
  f("bgm_sound", bgm_sound);
  f("hit_sound", hit_sound);
}

void Put15_Item::lookups(Lookups& l) {
  PutItem::lookups(l);
  for (const char* capsule : kCapsules) l.tag(capsule);
  l.tag(kBall);
  l.parameter(bba, kHitFlag);
}

void Put15_Item::use(const std::string& itemName) {
  if (isCapsule(itemName))
    throwCapsule();
  else if (itemName == kBall)
    throwBall();
  else
    return;
  // Reached only after a capsule or the ball; any other item has returned above and stays on show.
  if (item) item->hideWithChildren();
}

// The first throw finds poke_flg at 0, sets it and hides the original women; a later one hides the
// changed figures instead.
void Put15_Item::throwCapsule() {
  if (Inisial::poke_flg == 1) {
    hideAll({pika_bba, pika_bba02, pika_bba03});
  } else {
    Inisial::poke_flg = 1;
    hideAll({bba, bba02, bba03});
  }
  show(capsele);
  slotInterval(slot()) = 1;
}

void Put15_Item::throwBall() {
  if (Inisial::poke_flg == 1) {
    hideAll({pika_bba, pika_bba02, pika_bba03});
    // The first capsule hid her, and the hit below plays on her animator.
    show(bba);
  }
  hideAll({bba02, bba03});
  hit_sound.play();
  if (bba_anim) bba_anim->setBool(kHitFlag, true);
  Inisial::game_goal = 1;
  bgm_sound.stop();
}

}  // namespace gu
