#include "stage/get_item.h"

#include "platform/core/engine.h"
#include "stages/stage01/stage01.h"
#include "state/inisial.h"
#include "state/objects.h"
#include "state/input_lock.h"

namespace gu {

void Shop::fields(Fields& f) {
  f("get_item01", get_item01);
  f("get_item02", get_item02);
  f("get_item03", get_item03);
  f("price01", price01);
  f("price02", price02);
  f("price03", price03);
  f("sp_item01", sp_item01);
  f("sp_item02", sp_item02);
  f("sp_item03", sp_item03);
  f("sp_popitem", sp_popitem);
  f("get_sound", get_sound);
  f("error_snd", error_snd);
}

void Shop::findSlots() {
  item01 = engine().find("item01");
  item02 = engine().find("item02");
  item03 = engine().find("item03");
  img_item01 = imageOf(item01);
  img_item02 = imageOf(item02);
  img_item03 = imageOf(item03);
  item_back = engine().find("item_back");
  for (GameObject* o : {item01, item02, item03, item_back}) hide(o);
}

void Shop::sceneStart() {
  if (findSlotsAtSceneStart()) findSlots();
}

void Shop::setUp() {
  if (!findSlotsAtSceneStart()) findSlots();
  popup = engine().find("Get_Popup");
  hide(popup);
  pop_item = engine().find("Item");
  img_popitem = imageOf(pop_item);
  hide(pop_item);
  money_error = engine().find("Error_Popup");
  hide(money_error);
  popup_disp = 1;
  Inisial::item_num = 0;
}

void Shop::frame() {
  delayedUnlockPoll(second, engine().frameTime());
  purchase();
}

void Shop::purchase() {
  auto tag = tapPick(engine());
  if (!tag) return;
  object_name = *tag;
  const auto& list = items();
  size_t index = 0;
  while (index < list.size() && list[index].tag != object_name) ++index;
  if (index == list.size()) return;
  if (Inisial::popup_lock == 1) return;
  // Three slots: a stage that sells more than three items must not overflow them.
  if (Inisial::item_num >= 3) return;
  if (Inisial::all_money < list[index].price) {
    openBlockingPopup(money_error);
    error_snd.play();
    return;
  }
  fillSlot(index, object_name);
  Inisial::all_money -= list[index].price;
  show(pop_item);
  show(popup);
  popup_disp = 1;
  Inisial::popup_lock = 1;
  get_sound.play();
}

void Shop::fillSlot(size_t index, const std::string& tag) {
  const SpriteRef* sprites[3] = {&sp_item01, &sp_item02, &sp_item03};
  GameObject* onSale[3] = {get_item01, get_item02, get_item03};
  GameObject* labels[3] = {price01, price02, price03};
  Sprite* slotImages[3] = {img_item01, img_item02, img_item03};
  GameObject* slots[3] = {item01, item02, item03};
  std::string* slotItems[3] = {&Inisial::item01, &Inisial::item02, &Inisial::item03};
  int n = Inisial::item_num;  // the slot to fill, 0-based
  const SpriteRef& picture = index < 3 ? *sprites[index] : sp_popitem;
  if (img_popitem) img_popitem->setSprite(picture);
  if (slotImages[n]) slotImages[n]->setSprite(picture);
  *slotItems[n] = tag;
  if (index < 3) {
    hide(onSale[index]);
    hide(labels[index]);
  }
  show(slots[n]);
  if (n == 0) show(item_back);
  Inisial::item_num += 1;
}

const std::vector<ShopItem>& getItem::items() const {
  return stage01::kShop;
}

}  // namespace gu
