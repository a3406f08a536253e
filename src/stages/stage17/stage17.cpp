#include "stages/stage17/stage17.h"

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

using namespace stage17;

namespace stage17 {

bool isString(const std::string& item) {
  return item == "ito01" || item == "ito02" || item == "ito03";
}

int charge(const ShopItem& good, int balance) {
  if (good.price < kRoundCoins && isString(good.tag) && balance >= kRoundCoins) return kRoundCoins;
  return good.price;
}

}  // namespace stage17

namespace {

bool decided() {
  return Inisial::game_goal == 1 || Inisial::game_over == 1;
}

}  // namespace

void getItem17::fields(Fields& f) {
  Shop::fields(f);
  f("bba", bba);
  f("bba02", bba02);
  f("bba03", bba03);
  f("get_item04", get_item04);
  f("get_item05", get_item05);
  f("ito", ito);
  f("coin_ito", coin_ito);
  f("coin", coin);
  f("coin02", coin02);
  f("coin_snd", coin_snd);
}

void getItem17::setUp() {
  Shop::setUp();
  bba_anim = bba ? bba->animator() : nullptr;
  for (GameObject* o : {ito, coin_ito, coin, coin02}) hide(o);
}

void getItem17::frame() {
  delayedUnlockPoll(second, engine().frameTime());
  purchase17();
}

void getItem17::purchase17() {
  auto tag = tapPick(engine());
  if (!tag) return;
  object_name = *tag;
  size_t index = 0;
  while (index < kShop.size() && kShop[index].tag != object_name) ++index;
  if (index == kShop.size()) return;
  if (Inisial::popup_lock == 1 || decided()) return;
  if (Inisial::all_money < kShop[index].price) {
    openBlockingPopup(money_error);
    error_snd.play();
    return;
  }
  if (Inisial::item_num < 3) fill(index);
  show(pop_item);
  show(popup);
  popup_disp = 1;
  Inisial::popup_lock = 1;
  get_sound.play();
}

void getItem17::fill(size_t index) {
  const ShopItem& good = kShop[index];
  // The strings share one picture; each coin has its own.
  const SpriteRef* pictures[5] = {&sp_item01, &sp_item01, &sp_item01, &sp_item02, &sp_item03};
  GameObject* onSale[5] = {get_item01, get_item02, get_item03, get_item04, get_item05};
  GameObject* labels[5] = {price01, price02, price03, nullptr, nullptr};
  // The change of the 98 string is the plain coin, of the 95 string the holed one.
  GameObject* change[5] = {nullptr, coin02, coin, nullptr, nullptr};
  Sprite* slotImages[3] = {img_item01, img_item02, img_item03};
  GameObject* slots[3] = {item01, item02, item03};
  int n = Inisial::item_num;
  if (img_popitem) img_popitem->setSprite(*pictures[index]);
  if (slotImages[n]) slotImages[n]->setSprite(*pictures[index]);
  slotItem(n + 1) = good.tag;
  hide(onSale[index]);
  hide(labels[index]);
  int taken = charge(good, Inisial::all_money);
  Inisial::all_money -= taken;
  if (taken > good.price && change[index]) {
    coin_snd.play();
    show(change[index]);
  }
  show(slots[n]);
  if (n == 0) show(item_back);
  Inisial::item_num += 1;
  // The third slot filled: nothing more can be taken, a coin left on the counter included.
  if (Inisial::item_num == 3)
    for (GameObject* o :
         {get_item01, get_item02, get_item03, get_item04, get_item05, price01, price02, price03})
      hide(o);
}

void Put17_Item::fields(Fields& f) {
  f("bba", bba);
  f("bba02", bba02);
  f("bba03", bba03);
  f("mainCamera", mainCamera);
  f("ito", ito);
  f("ito_coin", ito_coin);
  f("put_sound", put_sound);
}

void Put17_Item::handlers(Handlers& h) {
  h("Touch_Item", &Put17_Item::Touch_Item);
}

void Put17_Item::setUp() {
  bba_anim = bba ? bba->animator() : nullptr;
  bbaanim_info = bba_anim;
  const char* slotNames[4] = {"", "item01", "item02", "item03"};
  item = engine().find(slotNames[slot_]);
}

void Put17_Item::Touch_Item() {
  GameObject* camera = mainCamera ? mainCamera : engine().mainCamera();
  if (camera && camera->position().x > camera_track::kRightEnd) return;
  if (useLocked() || decided()) return;
  put_sound.play();
  const std::string& used = slotItem(slot_);
  if (isString(used)) {
    show(ito);
    Inisial::ito_flg = 1;
  } else if (used == kHoledCoin && Inisial::ito_flg == 1) {
    hide(ito);
    show(ito_coin);
    // The sleep timer watches slot 1's interval, whichever slot the coin came from.
    Inisial::item01_interval = 1;
    Inisial::ito_flg = 0;
    Inisial::popup_lock = 1;
  } else if (used != kHoledCoin && used != kPlainCoin) {
    return;
  }
  if (item) item->hideWithChildren();
}

void Bba17_Run::fields(Fields& f) {
  f("bba", bba);
}

void Bba17_Run::setUp() {
  bba_anim = bba ? bba->animator() : nullptr;
}

void Bba17_Run::frame() {
  approach::run(bba, false);
}

void Bba17_Run01::fields(Fields& f) {
  Bba17_Run::fields(f);
  f("bba02", bba02);
  f("bba03", bba03);
  f("bgm_sound", bgm_sound);
  f("sleep_sound", sleep_sound);
}

void Bba17_Run01::setUp() {
  Bba17_Run::setUp();
  bgm_sound.play();  // the stage music starts with their walk
}

void Bba17_Run01::frame() {
  Bba17_Run::frame();
  if (Inisial::item01_interval != 1 || decided()) return;
  second += engine().frameTime();
  if (second < kSleepTime) return;
  hide(bba02);
  hide(bba03);
  if (bba_anim) bba_anim->setBool("sleep_flg", true);
  sleep_sound.play();
  bgm_sound.stop();
  Inisial::game_goal = 1;
  Inisial::time_stop = 0;
  Inisial::item01_interval = 0;
}

}  // namespace gu
