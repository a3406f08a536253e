#pragma once
// The item shop. Tapping an on-sale object (recognised by its tag) buys it into the next free
// item slot, hides it and its price label, takes the price and opens the purchase popup; without
// enough coins it opens the not-enough-coins popup and pauses the countdown. The shop is also
// its stage's delayed-unlock poller. Shop is the mechanism; each stage's shop (getItem for
// stage 1) gives its items and prices.
#include <string>
#include <vector>

#include "platform/assets/registry.h"
#include "platform/audio/audio.h"
#include "platform/core/component.h"

namespace gu {

struct ShopItem {
  std::string tag;
  int price;
};

class Shop : public Component {
 public:
  GameObject* item01 = nullptr;
  GameObject* item02 = nullptr;
  GameObject* item03 = nullptr;
  GameObject* item_back = nullptr;
  GameObject* get_item01 = nullptr;
  GameObject* get_item02 = nullptr;
  GameObject* get_item03 = nullptr;
  GameObject* price01 = nullptr;
  GameObject* price02 = nullptr;
  GameObject* price03 = nullptr;
  GameObject* popup = nullptr;
  GameObject* pop_item = nullptr;
  GameObject* money_error = nullptr;
  int popup_disp = 0;
  float second = 0;
  Sprite* img_item01 = nullptr;
  Sprite* img_item02 = nullptr;
  Sprite* img_item03 = nullptr;
  Sprite* img_popitem = nullptr;
  SpriteRef sp_item01, sp_item02, sp_item03;
  SpriteRef sp_popitem;
  std::string object_name;
  AudioSource get_sound;
  AudioSource error_snd;

  void fields(Fields& f) override;
  void sceneStart() override;
  void setUp() override;
  void frame() override;

 protected:
  // The stage's items in list order (position 1 uses sp_item01, get_item01, price01, ...).
  virtual const std::vector<ShopItem>& items() const = 0;
  // getItem finds the slots when the scene starts; later shops do it at set-up.
  virtual bool findSlotsAtSceneStart() const { return true; }
  void findSlots();
  void purchase();
  // Puts the item of list position `index` (0-based) into the next slot.
  void fillSlot(size_t index, const std::string& tag);
};

class getItem : public Shop {
 protected:
  const std::vector<ShopItem>& items() const override;
};

}  // namespace gu
