/*
 * Sells the ropes, hands out the free stone and plays out its throw. The shop leaves the stone's
 * tag in Inisial::item01. put14_Item1::use() then stops the countdown and sets
 * Inisial::item02_interval to 1, the signal Bba14_Run01 checks every frame. While it is set, the
 * stone clock lands the basin, and at the end it clears the signal and sets Inisial::game_goal.
 */
#include "stages/stage14/stage14.h"

#include "platform/anim/animator.h"
#include "platform/scene/engine_view.h"
#include "stage/bba_run.h"
#include "state/inisial.h"
#include "state/input_lock.h"
#include "state/objects.h"

namespace gu {

using namespace stage14;

void getItem14::fields(Fields& f) {
  Shop::fields(f);
  f("sp_rope01", sp_rope01);
  f("sp_rope02", sp_rope02);
  f("sp_rope03", sp_rope03);
}

void getItem14::lookups(Lookups& l) {
  Shop::lookups(l);
  l.tag(kStone);
  const StageGoods* list = StageGoods::of(object().scene());
  if (!list) return;
  if (!list->find(kStone)) l.fail("the goods have no \"stone\"");
  if (list->goods.size() != kRopes + 1) l.fail("the goods are three ropes and the stone");
}

void getItem14::setUp() {
  Shop::setUp();
  Sprite** images[kRopes] = {&img_rope01, &img_rope02, &img_rope03};
  for (int r = 0; r < kRopes; ++r) *images[r] = imageOf(rope(r) ? rope(r)->on_sale : nullptr);
}

// Counts r down over the goods other than the stone. With the list rope A, stone, rope B, rope(1)
// passes A as r drops to 0, skips the stone without counting it and returns B. Null when there is
// no goods list or it has too few ropes.
const Good* getItem14::rope(int r) const {
  if (!goods()) return nullptr;
  for (const Good& g : goods()->goods)
    if (g.tag != kStone && r-- == 0) return &g;
  return nullptr;
}

int getItem14::ropeOf(const std::string& tag) const {
  for (int r = 0; r < kRopes; ++r)
    if (rope(r) && rope(r)->tag == tag) return r;
  return -1;
}

void getItem14::frame() {
  delayedUnlockPoll(second, engine().frameTime());
  sell();
  ropeClocks();
}

void getItem14::sell() {
  const Good* good = pickedGood();
  if (!good) return;
  if (good->tag == kStone) return buyStone(*good);
  int r = ropeOf(good->tag);
  if (r < 0 || rope_second[r] >= 0) return;  // snapped already: nothing left to sell
  if (canAfford(*good)) buyRope(r, *good);
}

void getItem14::buyRope(int r, const Good& good) {
  Sprite* images[kRopes] = {img_rope01, img_rope02, img_rope03};
  const SpriteRef* snapped[kRopes] = {&sp_rope01, &sp_rope02, &sp_rope03};
  if (images[r]) images[r]->setSprite(*snapped[r]);
  hide(good.label);
  Inisial::all_money -= good.price;
  rope_second[r] = 0;
}

// Free, and into slot 1 without counting as a purchase.
void getItem14::buyStone(const Good& stone) {
  hide(stone.on_sale);
  show(item01);
  show(item_back);
  if (img_popitem) img_popitem->setSprite(stone.sprite);
  if (img_item01) img_item01->setSprite(stone.sprite);
  Inisial::item01 = stone.tag;
  openPurchasePopup();
}

// A rope's clock is below 0 while on sale, runs from 0 to kRopeGone while it hangs snapped, and
// then stops, so each rope is hidden once. sell() comes earlier in the same frame: with 0.25 s
// frames, a rope bought now already reads 0.25 and goes on the fourth frame, counting this one.
void getItem14::ropeClocks() {
  for (int r = 0; r < kRopes; ++r) {
    if (rope_second[r] < 0 || rope_second[r] >= kRopeGone) continue;
    rope_second[r] += engine().frameTime();
    if (rope_second[r] >= kRopeGone && rope(r)) hide(rope(r)->on_sale);
  }
}

void Bba14_Run01::fields(Fields& f) {
  Walker::fields(f);
  f("bba02", bba02);
  f("bba03", bba03);
  f("tarai", tarai);
  f("tarai_sound", tarai_sound);
}

void Bba14_Run01::lookups(Lookups& l) {
  l.parameter(bba, kHitFlag);
  l.tag(kStone);
}

void Bba14_Run01::frame() {
  Walker::frame();
  if (Inisial::item02_interval == 1) stoneClock();
}

void Bba14_Run01::stoneClock() {
  second_stone += engine().frameTime();
  if (second_stone >= kHitFrom && second_stone <= kHitUntil && Inisial::item01 == kStone) {
    // The window lasts several frames; the basin lands, and clangs, in the first of them.
    if (tarai && tarai->shown()) tarai_sound.play();
    // Must come after the shown() test: hiding the basin is what keeps later frames of the window
    // silent.
    for (GameObject* o : {tarai, bba02, bba03}) hide(o);
    if (bba_anim) bba_anim->setBool(kHitFlag, true);
  } else if (second_stone >= kGoalAt) {
    // Clearing the signal keeps frame() from calling this again, so the goal is set once per
    // throw.
    second_stone = 0;
    Inisial::item02_interval = 0;
    Inisial::game_goal = 1;
    bgm_sound.stop();
  }
}

void put14_Item1::fields(Fields& f) {
  PutItem::fields(f);
  f("tarai", tarai);
  f("bgm_sound", bgm_sound);
}

void put14_Item1::lookups(Lookups& l) {
  PutItem::lookups(l);
  l.parameter(tarai, kHitFlag);
  l.tag(kStone);
}

void put14_Item1::setUp() {
  PutItem::setUp();
  tarai_anim = tarai ? tarai->animator() : nullptr;
}

void put14_Item1::use(const std::string& itemName) {
  if (itemName != kStone) return;
  Inisial::time_stop = 1;
  makeWinningMove();
  if (item) item->hideWithChildren();
  if (tarai_anim) tarai_anim->setBool(kHitFlag, true);
  // The stone sits in slot 1, yet this is the flag that starts Bba14_Run01's stone clock.
  Inisial::item02_interval = 1;
  bgm_sound.stop();
}

}  // namespace gu
