/*
 * Runs a purchase, the use of what was bought and the win that follows. The shop may charge a
 * round 100 and show a coin as change. Using a string raises ito_flg, which lets the holed coin
 * replace it with the swinging one and set item01_interval. The first walker's frame counts while
 * that flag is 1, then declares the goal.
 */
#include "stages/stage17/stage17.h"

#include "platform/anim/animator.h"
#include "platform/scene/engine_view.h"
#include "stage/bba_run.h"
#include "state/inisial.h"
#include "state/input_lock.h"
#include "state/objects.h"
#include "state/slots.h"

namespace gu {

using namespace stage17;

namespace stage17 {

bool isString(const std::string& item) {
  for (const char* string : kStrings)
    if (item == string) return true;
  return false;
}

// With price 95, a balance of 120 gives 100 and a balance of 97 gives 95; a price of 100 stays
// 100.
int charge(const Good& good, int balance) {
  if (isString(good.tag) && good.price < kRoundCoins && balance >= kRoundCoins) return kRoundCoins;
  return good.price;
}

}  // namespace stage17

void getItem17::fields(Fields& f) {
  Shop::fields(f);
  f("bba", bba);
  f("bba02", bba02);
  f("bba03", bba03);
  f("ito", ito);
  f("coin_ito", coin_ito);
  f("coin", coin);
  f("coin02", coin02);
  f("coin_snd", coin_snd);
}

void getItem17::lookups(Lookups& l) {
  Shop::lookups(l);
  for (const char* tag : kStrings) l.tag(tag);
  for (const char* tag : {kHoledCoin, kPlainCoin}) l.tag(tag);
}

void getItem17::setUp() {
  Shop::setUp();
  bba_anim = bba ? bba->animator() : nullptr;
  for (GameObject* o : {ito, coin_ito, coin, coin02}) hide(o);
}

GameObject* getItem17::changeOf(const std::string& string) const {
  // The 98 string's change is the plain coin, the 95 string's the holed one.
  if (string == kStrings[1]) return coin02;
  if (string == kStrings[2]) return coin;
  return nullptr;
}

int getItem17::charged(const Good& good) {
  int taken = charge(good, Inisial::all_money);
  // Taking more than the price is the sole sign that change is due, so an exact payment shows no
  // coin.
  if (taken > good.price) {
    coin_snd.play();
    show(changeOf(good.tag));
  }
  return taken;
}

void Put17_Item::fields(Fields& f) {
  PutItem::fields(f);
  f("bba02", bba02);
  f("bba03", bba03);
  f("ito", ito);
  f("ito_coin", ito_coin);
}

void Put17_Item::lookups(Lookups& l) {
  PutItem::lookups(l);
  for (const char* tag : kStrings) l.tag(tag);
  for (const char* tag : {kHoledCoin, kPlainCoin}) l.tag(tag);
}

void Put17_Item::use(const std::string& itemName) {
  if (isString(itemName)) {
    show(ito);
    // The holed coin checks this flag, so a string has to be hung first.
    Inisial::ito_flg = 1;
  } else if (itemName == kHoledCoin && Inisial::ito_flg == 1) {
    hide(ito);
    show(ito_coin);
    // The sleep timer watches slot 1's interval, whichever slot the coin came from.
    Inisial::item01_interval = 1;
    Inisial::ito_flg = 0;
    Inisial::popup_lock = 1;
  } else if (itemName != kHoledCoin && itemName != kPlainCoin) {
    return;
  }
  // The plain coin, or the holed one with no string hung, also gets here: it is used up without
  // effect.
  if (item) item->hideWithChildren();
}

void Bba17_Run01::fields(Fields& f) {
  Walker::fields(f);
  f("bba02", bba02);
  f("bba03", bba03);
  f("sleep_sound", sleep_sound);
}

void Bba17_Run01::lookups(Lookups& l) {
  l.parameter(bba, kSleepFlag);
}

void Bba17_Run01::frame() {
  Walker::frame();
  // A stage already lost to the countdown is not won by a late nap.
  if (Inisial::item01_interval != 1 || stageDecided()) return;
  second += engine().frameTime();
  if (second < kSleepTime) return;
  hide(bba02);
  hide(bba03);
  if (bba_anim) bba_anim->setBool(kSleepFlag, true);
  sleep_sound.play();
  bgm_sound.stop();
  Inisial::game_goal = 1;
  Inisial::time_stop = 0;
  // Clearing the flag stops this countdown, so the win runs once per hanging.
  Inisial::item01_interval = 0;
}

}  // namespace gu
