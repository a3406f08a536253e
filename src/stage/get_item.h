#pragma once
// The item shop. Tapping an on-sale object (recognised by its tag) buys it into the next free
// item slot, hides it and its price tag, takes the price and opens the purchase popup; without
// enough coins it opens the not-enough-coins popup and pauses the countdown. The shop is also
// its stage's delayed-unlock poller. One class serves every stage's shop (getItem, getItem02,
// ...): what is on sale is the scene's StageGoods; how a stage's shop differs is its Style.
#include <string>

#include "platform/audio/audio.h"
#include "platform/scene/component.h"
#include "platform/scene/registry.h"
#include "stage/stage_goods.h"
#include "state/input_lock.h"

namespace gu {

class Shop : public Component, public UnlockPoller {
 public:
  struct Style {
    bool logPicks = false;  // write every picked tag, and "Error" when too poor, to the log
    bool sellsOut = false;  // the third slot filled, every good and price tag leaves the stall
  };

  GameObject* item01 = nullptr;
  GameObject* item02 = nullptr;
  GameObject* item03 = nullptr;
  GameObject* item_back = nullptr;
  GameObject* popup = nullptr;
  GameObject* pop_item = nullptr;
  GameObject* money_error = nullptr;
  int popup_disp = 0;
  float second = 0;
  Sprite* img_item01 = nullptr;
  Sprite* img_item02 = nullptr;
  Sprite* img_item03 = nullptr;
  Sprite* img_popitem = nullptr;
  SpriteRef sp_popitem;
  std::string object_name;
  AudioSource get_sound;
  AudioSource error_snd;

  Shop() = default;
  explicit Shop(Style style) : style_(style) {}

  void fields(Fields& f) override;
  void lookups(Lookups& l) override;
  void sceneStart() override;
  void setUp() override;
  void frame() override;

 protected:
  const StageGoods* goods() const { return goods_; }
  // The good tapped this frame that may be bought now, or null: the tap pick, then the
  // stage's goods, then the input lock and the decided stage refuse.
  const Good* pickedGood();
  // Too poor for it: the not-enough-coins popup. Returns false then.
  bool canAfford(const Good& good);
  // Puts the good into the next free slot (slots 1..3).
  void fillSlot(const Good& good);
  // The coins a purchase of the good takes: its price, unless the floor charges otherwise.
  virtual int charged(const Good& good) { return good.price; }
  // The purchase popup, with the input lock held (the countdown keeps running).
  void openPurchasePopup();

 private:
  void purchase();
  void sellOut();
  Style style_;
  const StageGoods* goods_ = nullptr;
};

}  // namespace gu
