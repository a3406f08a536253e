/*
 * Holds what a stage sells and answers lookups by tag for the shop and the item slots. The lookups
 * pass checks the list against the scene's objects, and sceneStart writes the prices into their
 * labels, so the number shown and the number charged come from the same field. Other scripts reach
 * the list through of() or requireGoods().
 */
#include "stage/stage_goods.h"

#include <string>

#include "platform/render/text.h"

namespace gu {

namespace {

// The text that shows a price: the label's own, or its first descendant's.
Text* priceText(GameObject* label) {
  // Searches depth first: a label's own text wins, then the first child's whole subtree before the
  // second child.
  if (!label) return nullptr;
  if (label->text()) return label->text();
  for (GameObject* child : label->children())
    if (Text* t = priceText(child)) return t;
  return nullptr;
}

}  // namespace

void Good::fields(Fields& f) {
  f.required("tag");
  f("tag", tag);
  f("price", price);
  f("sprite", sprite);
  f("on_sale", on_sale);
  f("label", label);
  f.choice("role", role, {"goal", "wrong", "none"});
  f("penalty", penalty);
  f("reaction", reaction);
}

Good::Role Good::kind() const {
  // Text other than "goal" or "none" counts as Wrong.
  return role == "goal" ? Role::Goal : role == "none" ? Role::None : Role::Wrong;
}

// Without a reaction of its own, a good tagged "rope" uses the animator flag "rope_flg".
std::string Good::flag() const {
  return reaction.empty() ? tag + "_flg" : reaction;
}

void StageGoods::fields(Fields& f) {
  f("goods", goods);
}

void StageGoods::lookups(Lookups& l) {
  for (const Good& g : goods) {
    if (g.price < 0) l.fail("the price of \"" + g.tag + "\" is below 0");
    if (g.penalty < 0) l.fail("the penalty of \"" + g.tag + "\" is below 0");
    // find returns the first entry with the tag, so a second entry with the same tag gets a
    // different address back and is reported.
    if (find(g.tag) != &g) l.fail("\"" + g.tag + "\" is on the list twice");
    if (g.on_sale && g.on_sale->tag() != g.tag)
      l.fail("the on-sale object \"" + g.on_sale->name() + "\" of \"" + g.tag +
             "\" has the tag \"" + g.on_sale->tag() + "\": a tap on it would buy nothing");
    if (g.on_sale && !g.on_sale->collider())
      l.fail("the on-sale object \"" + g.on_sale->name() + "\" has no collider to tap");
    if (g.label && !priceText(g.label))
      l.fail("the price tag \"" + g.label->name() + "\" has no text to show the price in");
  }
}

void StageGoods::sceneStart() {
  for (const Good& g : goods)
    if (Text* t = priceText(g.label)) {
      // The string-table key is emptied as the price goes in as literal text: 300 becomes "300".
      t->key.clear();
      t->literal = std::to_string(g.price);
    }
}

// The result points into the goods list, so it holds only while that list is not changed.
const Good* StageGoods::find(const std::string& tag) const {
  for (const Good& g : goods)
    if (g.tag == tag) return &g;
  return nullptr;
}

int StageGoods::indexOf(const std::string& tag) const {
  for (size_t i = 0; i < goods.size(); ++i)
    if (goods[i].tag == tag) return int(i);
  return -1;
}

const StageGoods* StageGoods::of(const Scene& scene) {
  for (Component* c : scene.components())
    if (auto* goods = dynamic_cast<const StageGoods*>(c)) return goods;
  return nullptr;
}

// Records the failure and still returns null, so callers test the result before using it.
const StageGoods* requireGoods(const Component& self, Lookups& l) {
  const StageGoods* goods = StageGoods::of(self.object().scene());
  if (!goods) l.fail("the scene lists no goods (a StageGoods component)");
  return goods;
}

}  // namespace gu
