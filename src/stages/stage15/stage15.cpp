#include "stages/stage15/stage15.h"

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "stage/bba_run.h"
#include "stage/put_item.h"
#include "stage/scroll_side.h"
#include "stages/stage10/scene_sound.h"
#include "state/inisial.h"
#include "state/input_lock.h"
#include "state/objects.h"

namespace gu {

using namespace stage15;

namespace stage15 {

bool isCapsule(const std::string& item) {
  return item == "capcele01" || item == "capcele02" || item == "capcele03";
}

}  // namespace stage15

namespace {

bool decided() {
  return Inisial::game_goal == 1 || Inisial::game_over == 1;
}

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
  f("get_item04", get_item04);
  f("price04", price04);
}

void getItem15::setUp() {
  Shop::setUp();
  bba_anim = bba ? bba->animator() : nullptr;
  hideAll({capsele, pika_bba, pika_bba02, pika_bba03});
}

void getItem15::frame() {
  delayedUnlockPoll(second, engine().frameTime());
  purchase15();
  capsuleTimer();
}

void getItem15::purchase15() {
  auto tag = tapPick(engine());
  if (!tag) return;
  object_name = *tag;
  size_t index = 0;
  while (index < kShop.size() && kShop[index].tag != object_name) ++index;
  if (index == kShop.size()) return;
  if (Inisial::popup_lock == 1 || decided()) return;
  const ShopItem& good = kShop[index];
  if (Inisial::all_money < good.price) {
    openBlockingPopup(money_error);
    error_snd.play();
    return;
  }
  if (Inisial::item_num < 3) {
    GameObject* onSale[4] = {get_item01, get_item02, get_item03, get_item04};
    GameObject* labels[4] = {price01, price02, price03, price04};
    Sprite* slotImages[3] = {img_item01, img_item02, img_item03};
    GameObject* slots[3] = {item01, item02, item03};
    int n = Inisial::item_num;
    // Every capsule shows the same picture; the ball has its own.
    const SpriteRef& picture = isCapsule(good.tag) ? sp_item01 : sp_item02;
    if (img_popitem) img_popitem->setSprite(picture);
    if (slotImages[n]) slotImages[n]->setSprite(picture);
    slotItem(n + 1) = good.tag;
    hide(onSale[index]);
    hide(labels[index]);
    Inisial::all_money -= good.price;
    show(slots[n]);
    if (n == 0) show(item_back);
    Inisial::item_num += 1;
    // The third slot filled: the stall is sold out for this stage.
    if (Inisial::item_num == 3)
      hideAll({get_item01, get_item02, get_item03, get_item04, price01, price02, price03, price04});
  }
  show(pop_item);
  show(popup);
  popup_disp = 1;
  Inisial::popup_lock = 1;
  get_sound.play();
}

void getItem15::capsuleTimer() {
  int slot = 0;
  for (int s = 1; s <= 3 && !slot; ++s)
    if (slotInterval(s) == 1) slot = s;
  if (!slot) return;
  second += engine().frameTime();
  if (second < kCapsuleTime) return;
  hide(capsele);
  showAll({pika_bba, pika_bba02, pika_bba03});
  slotInterval(slot) = 0;
  second = 0;
}

void Put15_Item::fields(Fields& f) {
  f("bba", bba);
  f("bba02", bba02);
  f("bba03", bba03);
  f("capsele", capsele);
  f("mainCamera", mainCamera);
  f("pika_bba", pika_bba);
  f("pika_bba02", pika_bba02);
  f("pika_bba03", pika_bba03);
  f("put_sound", put_sound);
  f("bgm_sound", bgm_sound);
  f("hit_sound", hit_sound);
}

void Put15_Item::handlers(Handlers& h) {
  h("Touch_Item", &Put15_Item::Touch_Item);
}

void Put15_Item::setUp() {
  bba_anim = bba ? bba->animator() : nullptr;
  bbaanim_info = bba_anim;
  const char* slotNames[4] = {"", "item01", "item02", "item03"};
  item = engine().find(slotNames[slot_]);
  joinSceneSource(*this, bgm_sound);
}

void Put15_Item::Touch_Item() {
  GameObject* camera = mainCamera ? mainCamera : engine().mainCamera();
  if (camera && camera->position().x > camera_track::kRightEnd) return;
  if (useLocked() || decided()) return;
  put_sound.play();
  const std::string& thrown = slotItem(slot_);
  if (isCapsule(thrown)) {
    throwCapsule();
  } else if (thrown == kBall) {
    throwBall();
  } else {
    return;
  }
  if (item) item->hideWithChildren();
}

void Put15_Item::throwCapsule() {
  if (Inisial::poke_flg == 1) {
    hideAll({pika_bba, pika_bba02, pika_bba03});
  } else {
    Inisial::poke_flg = 1;
    hideAll({bba, bba02, bba03});
  }
  show(capsele);
  slotInterval(slot_) = 1;
}

void Put15_Item::throwBall() {
  if (Inisial::poke_flg == 1) {
    hideAll({pika_bba, pika_bba02, pika_bba03});
    show(bba);
  }
  hideAll({bba02, bba03});
  hit_sound.play();
  if (bba_anim) bba_anim->setBool("hit_flg", true);
  Inisial::game_goal = 1;
  bgm_sound.stop();
}

void Bba15_Run::fields(Fields& f) {
  f("bba", bba);
  f("bgm_sound", bgm_sound);
}

void Bba15_Run::setUp() {
  bba_anim = bba ? bba->animator() : nullptr;
}

void Bba15_Run::frame() {
  approach::run(bba, true);
}

}  // namespace gu
