#pragma once
// Stage 17: the coin on a string. Three old women walk towards the doors. The sewing stall sells
// three strings at 100, 98 and 95 coins; a string under 100 bought with 100 or more takes a round
// 100 and leaves its change on the counter as a coin, free to pick up: the plain "coin02" from
// the 98 string, the holed "coin" from the 95 one. A string used hangs in the hall; the holed coin
// used on it makes a coin on a string, and three seconds of its swinging send the first old
// woman to sleep and the other two away: the stage is won.
#include <string>

#include "platform/audio/audio.h"
#include "platform/scene/component.h"
#include "platform/scene/registry.h"
#include "stage/bba_run.h"
#include "stage/get_item.h"
#include "stage/put_item.h"

namespace gu {

namespace stage17 {

// The goods and their prices are the scene's StageGoods. A string's price is also the balance
// below which it is refused; the coins are free.
inline constexpr const char* kStrings[] = {"ito01", "ito02", "ito03"};
inline constexpr const char* kHoledCoin = "coin";
inline constexpr const char* kPlainCoin = "coin02";
inline constexpr const char* kSleepFlag = "sleep_flg";
inline constexpr int kRoundCoins = 100;
inline constexpr float kSleepTime = 3.0f;  // seconds the coin swings before she sleeps

bool isString(const std::string& item);
// The coins a pickup takes from `balance`: a string under 100 takes a round 100 from a balance
// of 100 or more, and its change is a coin.
int charge(const Good& good, int balance);

}  // namespace stage17

// The sewing stall's shop, sold out once the third slot is filled (a coin left on the counter
// included): a string under 100 bought with 100 or more leaves its change on the counter, the
// pickup of that coin.
class getItem17 : public Shop {
 public:
  GameObject* bba = nullptr;
  GameObject* bba02 = nullptr;
  GameObject* bba03 = nullptr;
  Animator* bba_anim = nullptr;
  GameObject* ito = nullptr;
  GameObject* coin_ito = nullptr;
  GameObject* coin = nullptr;
  GameObject* coin02 = nullptr;
  AudioSource coin_snd;

  getItem17() : Shop({.sellsOut = true}) {}
  void fields(Fields& f) override;
  void lookups(Lookups& l) override;
  void setUp() override;

 protected:
  int charged(const Good& good) override;

 private:
  // The coin left as change for this string, or null.
  GameObject* changeOf(const std::string& string) const;
};

// Using a string or a coin from one item slot (Put17_Item01 .. Put17_Item03).
class Put17_Item : public PutItem {
 public:
  GameObject* bba02 = nullptr;
  GameObject* bba03 = nullptr;
  GameObject* ito = nullptr;
  GameObject* ito_coin = nullptr;

  using PutItem::PutItem;
  void fields(Fields& f) override;
  void lookups(Lookups& l) override;

 protected:
  void use(const std::string& itemName) override;
};

namespace stage17 {
// Her walk and her friends': a small step every frame of a window.
inline constexpr Walker::Style kWalk{false, nullptr};
}  // namespace stage17

// The first one's script also watches the coin on the string: three seconds after it is hung,
// she falls asleep, the other two leave and the stage is won.
class Bba17_Run01 : public Walker {
 public:
  Bba17_Run01() : Walker(stage17::kWalk.leading()) {}
  GameObject* bba02 = nullptr;
  GameObject* bba03 = nullptr;
  AudioSource sleep_sound;

  void fields(Fields& f) override;
  void lookups(Lookups& l) override;
  void frame() override;
};

}  // namespace gu
