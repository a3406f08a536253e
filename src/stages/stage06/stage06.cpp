/*
 * Decides who eats a used pack and plays out her reaction. Put06_Item::use() chooses by the
 * camera's x and notes the choice in stage06_camera_direct; for her it also counts the pack in
 * stage06_bba_eatnum and raises the slot's interval flag. Bba06_Run::frame() picks that flag up,
 * times the munching or the chase, and lowers both slots' flags when it is over.
 */
#include "stages/stage06/stage06.h"

#include "platform/anim/animator.h"
#include "platform/scene/engine_view.h"
#include "stage/penalty.h"
#include "stage/scroll_side.h"
#include "state/inisial.h"
#include "state/input_lock.h"
#include "state/slots.h"

namespace gu {

using namespace stage06;

namespace {

void moveLeft(GameObject* o, float dx) {
  if (!o) return;
  Vec3 p = o->position();
  o->setPosition({p.x - dx, p.y, p.z});
}

void setFlag(Animator* anim, const char* name, bool value) {
  if (anim) anim->setBool(name, value);
}

}  // namespace

bool stage06::isDogFood(const std::string& item) {
  for (const char* pack : kPacks)
    if (item == pack) return true;
  return false;
}

void Put06_Item::fields(Fields& f) {
  PutItem::fields(f);
  f("dog", dog);
  f("dog_baw", dog_baw);
}

void Put06_Item::lookups(Lookups& l) {
  PutItem::lookups(l);
  for (const char* pack : kPacks) l.tag(pack);
  for (const char* flag : {kEatFlag, kFleeFlag}) l.parameter(bba, flag);
  for (const char* flag : {kDogRunFlag, kDogEatFlag}) l.parameter(dog, flag);
}

void Put06_Item::setUp() {
  PutItem::setUp();
  dog_anim = dog ? dog->animator() : nullptr;
}

void Put06_Item::use(const std::string& itemName) {
  if (!isDogFood(itemName)) return;
  put_sound.play();
  GameObject* cam = camera();
  float x = cam ? cam->position().x : camera_track::kLeftEnd;
  // The boundary belongs to her: at exactly kRightEnd she still gets the pack, and the dog is fed
  // only beyond it.
  if (x <= camera_track::kRightEnd)
    feedHer();
  else
    feedDog();
  if (item) item->hideWithChildren();
}

void Put06_Item::feedHer() {
  Inisial::stage06_camera_direct = kToHer;
  // The count goes 0 to 1 on her first pack, which costs time, and 1 to 2 on the next, which wins.
  // dogFoodReaction() uses the same numbers to tell munching from chase.
  if (Inisial::stage06_bba_eatnum != 0) {
    Inisial::stage06_bba_eatnum += 1;
    dog_baw.play();
    // She drops her snack and runs: her munching look must not hold against the flight.
    setFlag(bba_anim, kEatFlag, false);
    setFlag(bba_anim, kFleeFlag, true);
    setFlag(dog_anim, kDogRunFlag, true);
    Inisial::time_stop = 1;
    makeWinningMove();
  } else {
    Inisial::stage06_bba_eatnum = 1;
    setFlag(bba_anim, kEatFlag, true);
    penalty::take(kPenalty);
  }
  // Raised for both outcomes, since dogFoodReaction() times nothing until one slot's flag is 1.
  // feedDog() leaves it alone, so a pack for the dog starts no reaction of hers.
  slotInterval(slot()) = 1;
  if (slot() == 2) engine().log().write("put02" + std::to_string(Inisial::stage06_bba_eatnum));
}

void Put06_Item::feedDog() {
  Inisial::stage06_camera_direct = kToDog;
  setFlag(dog_anim, kDogEatFlag, true);
  penalty::take(kPenalty);
}

void Bba06_Run::fields(Fields& f) {
  BbaRun::fields(f);
  f("dog", dog);
}

void Bba06_Run::lookups(Lookups& l) {
  BbaRun::lookups(l);
  l.parameter(bba, kEatFlag);
}

void Bba06_Run::frame() {
  // BbaRun::frame() is not called; the approach is driven directly and the reactions are timed by
  // this class.
  approach::run(bba, false);
  dogFoodReaction();
}

void Bba06_Run::dogFoodReaction() {
  if (Inisial::item01_interval != 1 && Inisial::item02_interval != 1) return;
  second += engine().frameTime();
  // A pack that went to the dog leaves her reaction where it was.
  if (Inisial::stage06_camera_direct != kToHer) return;
  if (Inisial::stage06_bba_eatnum == 1) {
    if (second < kEatLength) return;
    setFlag(bba_anim, kEatFlag, false);
    endDogFoodReaction();
  } else if (Inisial::stage06_bba_eatnum >= 2) {
    // The steps are per frame, not per second: at 60 frames per second the 5 s make 300 steps,
    // about 12 units for her and 30 for the dog, which therefore gains on her.
    if (second < kChaseLength) {
      moveLeft(bba, kHerStep);
      moveLeft(dog, kDogStep);
      return;
    }
    Inisial::game_goal = 1;
    bgm_sound.stop();
    endDogFoodReaction();
  }
}

void Bba06_Run::endDogFoodReaction() {
  // Both flags go down whichever slot was used, as either one keeps the timer running. Zeroing the
  // time lets the next reaction start from its beginning.
  Inisial::item01_interval = 0;
  Inisial::item02_interval = 0;
  second = 0;
}

}  // namespace gu
