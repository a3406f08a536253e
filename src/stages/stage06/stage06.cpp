#include "stages/stage06/stage06.h"

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "stage/bba_run.h"
#include "stage/put_item.h"
#include "stage/scroll_side.h"
#include "state/inisial.h"
#include "state/input_lock.h"
#include "state/objects.h"

namespace gu {

using namespace stage06;

namespace {

void moveLeft(GameObject* o, float dx) {
  if (!o) return;
  Vec3 p = o->position();
  o->setPosition({p.x - dx, p.y, p.z});
}

void setFlag(Animator* anim, const char* name) {
  if (anim) anim->setBool(name, true);
}

}  // namespace

const std::vector<ShopItem>& getItem06::items() const {
  static const std::vector<ShopItem> packs = {{"dog_food", 500}, {"dog_food02", 500}};
  return packs;
}

bool stage06::isDogFood(const std::string& item) {
  return item == "dog_food" || item == "dog_food02";
}

void Put06_Item::fields(Fields& f) {
  f("bba", bba);
  f("dog", dog);
  f("mainCamera", mainCamera);
  f("put_sound", put_sound);
  f("dog_baw", dog_baw);
}

void Put06_Item::handlers(Handlers& h) {
  h("Touch_Item", &Put06_Item::Touch_Item);
}

void Put06_Item::setUp() {
  bba_anim = bba ? bba->animator() : nullptr;
  dog_anim = dog ? dog->animator() : nullptr;
  item = engine().find(slot_ == 1 ? "item01" : "item02");
}

void Put06_Item::Touch_Item() {
  if (stageDecided()) return;
  if (Inisial::popup_lock == 1) return;
  if (!isDogFood(slotItem(slot_))) return;
  if (slotInterval(slot_) == 1) return;
  put_sound.play();
  GameObject* camera = mainCamera ? mainCamera : engine().mainCamera();
  float x = camera ? camera->position().x : camera_track::kLeftEnd;
  if (x <= camera_track::kRightEnd)
    feedHer();
  else
    feedDog();
  if (item) item->hideWithChildren();
}

void Put06_Item::feedHer() {
  Inisial::stage06_camera_direct = kToHer;
  if (Inisial::stage06_bba_eatnum != 0) {
    Inisial::stage06_bba_eatnum += 1;
    dog_baw.play();
    setFlag(bba_anim, "dog_flg");
    setFlag(dog_anim, "dogrun_flg");
    Inisial::time_stop = 1;
  } else {
    Inisial::stage06_bba_eatnum = 1;
    setFlag(bba_anim, "eat_flg");
    Inisial::second -= kPenalty;
  }
  slotInterval(slot_) = 1;
  if (slot_ == 2) engine().log().write("put02" + std::to_string(Inisial::stage06_bba_eatnum));
}

void Put06_Item::feedDog() {
  Inisial::stage06_camera_direct = kToDog;
  setFlag(dog_anim, "dogeat_flg");
  Inisial::second -= kPenalty;
}

void Bba06_Run::fields(Fields& f) {
  f("bba", bba);
  f("dog", dog);
  f("bgm_sound", bgm_sound);
}

void Bba06_Run::setUp() {
  bba_anim = bba ? bba->animator() : nullptr;
  bgm_sound.play();
}

void Bba06_Run::frame() {
  approach::run(bba, false);
  reaction();
}

void Bba06_Run::reaction() {
  if (Inisial::item01_interval != 1 && Inisial::item02_interval != 1) return;
  second += engine().frameTime();
  // A pack that went to the dog leaves her reaction where it was.
  if (Inisial::stage06_camera_direct != kToHer) return;
  if (Inisial::stage06_bba_eatnum == 1) {
    if (second < kEatLength) return;
    if (bba_anim) bba_anim->setBool("eat_flg", false);
    endReaction();
  } else if (Inisial::stage06_bba_eatnum >= 2) {
    if (second < kChaseLength) {
      moveLeft(bba, kHerStep);
      moveLeft(dog, kDogStep);
      return;
    }
    Inisial::game_goal = 1;
    bgm_sound.stop();
    endReaction();
  }
}

void Bba06_Run::endReaction() {
  Inisial::item01_interval = 0;
  Inisial::item02_interval = 0;
  second = 0;
}

}  // namespace gu
