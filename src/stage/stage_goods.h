#pragma once
// A stage's goods, written once in its scene: what is on sale and for how much, and what each
// item does when used on her. The shop, the item slots' uses and her approach script all read
// this one list, and the price tags show the prices written here.
//   {"type": "StageGoods", "goods": [
//     {"tag": "rope", "price": 300, "sprite": "sprites/stage02/rope.svg",
//      "on_sale": "rope", "label": "price_rope", "role": "goal"}, ...]}
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"

namespace gu {

struct Good {
  // What using it on her does: the goal item wins the stage 1.5 s after its use, a wrong item
  // costs `penalty` seconds, and an item with no effect only plays the use sound.
  enum class Role { Goal, Wrong, None };

  std::string tag;   // the on-sale object's tag, and the slot's item string
  int price = 0;     // coins
  SpriteRef sprite;  // its picture in the slot and the purchase popup
  GameObject* on_sale = nullptr;
  GameObject* label = nullptr;  // the price tag, hidden with the good; its text shows the price
  std::string role = "wrong";
  float penalty = 5.0f;  // seconds a wrong item takes off the countdown
  std::string reaction;  // her animator flag; empty: the tag followed by "_flg"

  void fields(Fields& f);
  Role kind() const;
  // The animator flag her reaction to it plays on.
  std::string flag() const;
};

class StageGoods : public Component {
 public:
  Records<Good> goods;

  void fields(Fields& f) override;
  void lookups(Lookups& l) override;
  void sceneStart() override;

  // The good with this tag, or null.
  const Good* find(const std::string& tag) const;
  // The position (0-based) of the good with this tag in the list, or -1.
  int indexOf(const std::string& tag) const;

  // The scene's goods, or null when it declares none.
  static const StageGoods* of(const Scene& scene);
};

// For the family scripts' declared lookups: fails unless the scene lists its goods.
const StageGoods* requireGoods(const Component& self, Lookups& l);

}  // namespace gu
