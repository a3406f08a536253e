#include "stage/get_item.h"

#include "platform/scene/engine_view.h"
#include "stage/frame_names.h"
#include "state/inisial.h"
#include "state/objects.h"
#include "state/player_settings.h"
#include "state/slots.h"

namespace gu {

using namespace frame_names;

namespace {
constexpr int kPurchaseBuzz = 20;  // milliseconds of vibration for a purchase
constexpr int kFailBuzz = 60;      // ... and for a refusal
}  // namespace

void Shop::fields(Fields& f) {
  f("sp_popitem", sp_popitem);
  f("get_sound", get_sound);
  f("error_snd", error_snd);
}

void Shop::lookups(Lookups& l) {
  for (const char* name : {kItem01, kItem02, kItem03, kItemBack, kGetPopup, kItem, kErrorPopup})
    l.object(name);
  requireGoods(*this, l);
}

// The slots are found when the scene starts: the stage clear hides them at its set-up, and a
// hidden object can no longer be found by name.
void Shop::sceneStart() {
  goods_ = StageGoods::of(object().scene());
  item01 = find(kItem01);
  item02 = find(kItem02);
  item03 = find(kItem03);
  img_item01 = imageOf(item01);
  img_item02 = imageOf(item02);
  img_item03 = imageOf(item03);
  item_back = find(kItemBack);
  for (GameObject* o : {item01, item02, item03, item_back}) hide(o);
}

void Shop::setUp() {
  popup = find(kGetPopup);
  hide(popup);
  pop_item = find(kItem);
  img_popitem = imageOf(pop_item);
  hide(pop_item);
  money_error = find(kErrorPopup);
  hide(money_error);
  popup_disp = 1;
  Inisial::item_num = 0;
}

void Shop::frame() {
  delayedUnlockPoll(second, engine().frameTime());
  purchase();
}

void Shop::purchase() {
  const Good* good = pickedGood();
  if (!good || !canAfford(*good)) return;
  fillSlot(*good);
  Inisial::all_money -= charged(*good);
  if (style_.sellsOut && Inisial::item_num == 3) sellOut();
  openPurchasePopup();
}

void Shop::sellOut() {
  for (const Good& g : goods_->goods) {
    hide(g.on_sale);
    hide(g.label);
  }
}

const Good* Shop::pickedGood() {
  auto tag = tapPick(engine());
  if (!tag) return nullptr;
  object_name = *tag;
  if (style_.logPicks) engine().log().write(object_name);
  const Good* good = goods_ ? goods_->find(object_name) : nullptr;
  if (!good) return nullptr;
  if (Inisial::popup_lock == 1 || stageDecided()) return nullptr;
  // Three slots: a stage that sells more than three goods must not overflow them.
  if (Inisial::item_num >= 3) return nullptr;
  return good;
}

bool Shop::canAfford(const Good& good) {
  if (Inisial::all_money >= good.price) return true;
  if (style_.logPicks) engine().log().write("Error");
  openBlockingPopup(money_error);
  error_snd.play();
  player_settings::vibrate(engine(), kFailBuzz);
  return false;
}

void Shop::fillSlot(const Good& good) {
  Sprite* slotImages[3] = {img_item01, img_item02, img_item03};
  GameObject* slots[3] = {item01, item02, item03};
  int n = Inisial::item_num;  // the slot to fill, 0-based
  if (img_popitem) img_popitem->setSprite(good.sprite);
  if (slotImages[n]) slotImages[n]->setSprite(good.sprite);
  slotItem(n + 1) = good.tag;
  hide(good.on_sale);
  hide(good.label);
  show(slots[n]);
  if (n == 0) show(item_back);
  Inisial::item_num += 1;
}

void Shop::openPurchasePopup() {
  show(pop_item);
  openPopup(popup, false);  // the countdown keeps running under the purchase popup
  popup_disp = 1;
  get_sound.play();
  player_settings::vibrate(engine(), kPurchaseBuzz);
}

}  // namespace gu
