#include "stages/stage18/stage18.h"

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "stage/bba_run.h"
#include "stage/put_item.h"
#include "stage/scroll_side.h"
#include "stages/stage10/scene_sound.h"
#include "state/inisial.h"
#include "state/input_lock.h"
#include "state/objects.h"

namespace gu {

using namespace stage18;

namespace {

bool decided() {
  return Inisial::game_goal == 1 || Inisial::game_over == 1;
}

void setSmall(std::initializer_list<Animator*> women, bool small) {
  for (Animator* a : women)
    if (a) a->setBool("small_flg", small);
}

Animator* animatorOf(GameObject* o) {
  return o ? o->animator() : nullptr;
}

}  // namespace

void getItem18::fields(Fields& f) {
  Shop::fields(f);
  f("gomi", gomi);
}

void getItem18::setUp() {
  Shop::setUp();
  hide(gomi);
}

void getItem18::frame() {
  delayedUnlockPoll(second, engine().frameTime());
  purchase18();
}

void getItem18::purchase18() {
  auto tag = tapPick(engine());
  if (!tag) return;
  object_name = *tag;
  size_t index = object_name == kSmallLight ? 0 : object_name == kGomi ? 1 : kShop.size();
  if (index == kShop.size()) return;
  if (Inisial::popup_lock == 1 || decided()) return;
  const ShopItem& good = kShop[index];
  if (Inisial::all_money < good.price) {
    openBlockingPopup(money_error);
    error_snd.play();
    return;
  }
  if (Inisial::item_num < kSlots) {
    const SpriteRef* pictures[2] = {&sp_item01, &sp_item02};
    Sprite* slotImages[2] = {img_item01, img_item02};
    GameObject* slots[2] = {item01, item02};
    int n = Inisial::item_num;
    if (img_popitem) img_popitem->setSprite(*pictures[index]);
    if (slotImages[n]) slotImages[n]->setSprite(*pictures[index]);
    slotItem(n + 1) = good.tag;
    // The rubbish on the floor is picked up; rubbish already thrown stays where it lies.
    hide(index == 0 ? get_item01 : get_item02);
    if (index == 0) hide(price01);
    Inisial::all_money -= good.price;
    show(slots[n]);
    if (n == 0) show(item_back);
    Inisial::item_num += 1;
  }
  show(pop_item);
  show(popup);
  popup_disp = 1;
  Inisial::popup_lock = 1;
  get_sound.play();
}

void Put18_Item::fields(Fields& f) {
  f("bba", bba);
  f("bba02", bba02);
  f("bba03", bba03);
  f("rumba", rumba);
  f("gomi", gomi);
  f("mainCamera", mainCamera);
  f("put_sound", put_sound);
  f("small_sound", small_sound);
}

void Put18_Item::handlers(Handlers& h) {
  h("Touch_Item", &Put18_Item::Touch_Item);
}

void Put18_Item::setUp() {
  bba_anim = animatorOf(bba);
  bba02_anim = animatorOf(bba02);
  bba03_anim = animatorOf(bba03);
  bbaanim_info = bba_anim;
  rumba_anim = animatorOf(rumba);
  item = engine().find(slot_ == 1 ? "item01" : "item02");
}

void Put18_Item::Touch_Item() {
  GameObject* camera = mainCamera ? mainCamera : engine().mainCamera();
  if (camera && camera->position().x > camera_track::kRightEnd) return;
  const std::string& used = slotItem(slot_);
  // Only the input lock guards this floor's uses: the small light's interval runs five seconds.
  if (Inisial::popup_lock == 1 || decided()) return;
  if (used != kSmallLight && used != kGomi) return;
  if (item) item->hideWithChildren();
  if (used == kSmallLight) {
    small_sound.play();
    setSmall({bba_anim, bba02_anim, bba03_anim}, true);
    Inisial::size_flg = kSmall;
    slotInterval(slot_) = 1;
  } else {
    put_sound.play();
    show(gomi);
    if (rumba_anim) rumba_anim->setBool("run_flg", true);
    if (Inisial::size_flg == kSmall) Inisial::size_flg = kSmallForGood;
  }
  Inisial::popup_lock = 1;
}

void Bba18_Run::fields(Fields& f) {
  f("bba", bba);
  f("bgm_sound", bgm_sound);
}

void Bba18_Run::setUp() {
  bba_anim = animatorOf(bba);
}

void Bba18_Run::frame() {
  approach::run(bba, true);
}

void Bba18_Run01::fields(Fields& f) {
  Bba18_Run::fields(f);
  f("bba02", bba02);
  f("bba03", bba03);
}

void Bba18_Run01::setUp() {
  Bba18_Run::setUp();
  bba02_anim = animatorOf(bba02);
  bba03_anim = animatorOf(bba03);
}

void Bba18_Run01::frame() {
  Bba18_Run::frame();
  smallTimer();
}

void Bba18_Run01::smallTimer() {
  if (Inisial::item01_interval != 1 && Inisial::item02_interval != 1) return;
  second += engine().frameTime();
  if (second >= kLockHold && Inisial::popup_lock == 1) {
    Inisial::popup_lock = 0;
    return;
  }
  if (second >= kSmallTime && Inisial::size_flg == kSmall) {
    setSmall({bba_anim, bba02_anim, bba03_anim}, false);
    Inisial::item01_interval = 0;
    Inisial::item02_interval = 0;
    Inisial::size_flg = kNormal;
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

void Rumba_Catch::triggerEnter(Collider& other) {
  if (decided()) return;
  const std::string& tag = other.object->tag();
  bool sweepsThem = Inisial::size_flg == kSmallForGood;
  if (tag == "bba01" && sweepsThem) {
    hide(bba01);
    catch_sound.play();
  } else if (tag == "bba02" && sweepsThem) {
    hide(bba02);
    catch_sound.play();
  } else if (tag == "bba03" && sweepsThem) {
    hide(bba03);
    catch_sound.play();
    Inisial::game_goal = 1;
  } else if (tag == kGomi) {
    hide(gomi);
    Inisial::popup_lock = 0;
  }
}

}  // namespace gu
