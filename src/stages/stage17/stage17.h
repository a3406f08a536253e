#pragma once
// Stage 17: the coin on a string. Three old women walk towards the doors. The sewing stall sells
// three strings at 100, 98 and 95 coins; a string under 100 bought with 100 or more takes a round
// 100 and leaves its change on the counter as a coin, free to pick up: the plain "coin02" from
// the 98 string, the holed "coin" from the 95 one. A string used hangs in the hall; the holed coin
// used on it makes a coin on a string, and three seconds of its swinging send the first old
// woman to sleep and the other two away: the stage is won.
#include <string>
#include <vector>

#include "platform/assets/registry.h"
#include "platform/audio/audio.h"
#include "platform/core/component.h"
#include "stage/get_item.h"

namespace gu {

namespace stage17 {

// The strings' prices are also the balance below which they are refused; the coins are free.
inline const std::vector<ShopItem> kShop = {
    {"ito01", 100}, {"ito02", 98}, {"ito03", 95}, {"coin", 0}, {"coin02", 0}};
inline constexpr int kRoundCoins = 100;
inline const char* const kHoledCoin = "coin";
inline const char* const kPlainCoin = "coin02";
inline constexpr float kSleepTime = 3.0f;  // seconds the coin swings before she sleeps

bool isString(const std::string& item);
// The coins a pickup takes from `balance`: a string under 100 takes a round 100 from a balance
// of 100 or more, and its change is a coin.
int charge(const ShopItem& good, int balance);

}  // namespace stage17

class getItem17 : public Shop {
 public:
  GameObject* bba = nullptr;
  GameObject* bba02 = nullptr;
  GameObject* bba03 = nullptr;
  Animator* bba_anim = nullptr;
  GameObject* get_item04 = nullptr;
  GameObject* get_item05 = nullptr;
  GameObject* ito = nullptr;
  GameObject* coin_ito = nullptr;
  GameObject* coin = nullptr;
  GameObject* coin02 = nullptr;
  AudioSource coin_snd;

  void fields(Fields& f) override;
  void setUp() override;
  void frame() override;

 protected:
  const std::vector<ShopItem>& items() const override { return stage17::kShop; }

 private:
  void purchase17();
  void fill(size_t index);
};

// Using a string or a coin from one item slot.
class Put17_Item : public Component {
 public:
  GameObject* bba = nullptr;
  GameObject* bba02 = nullptr;
  GameObject* bba03 = nullptr;
  Animator* bba_anim = nullptr;
  const void* bbaanim_info = nullptr;  // the recorded animation state; nothing reads it
  GameObject* mainCamera = nullptr;
  GameObject* ito = nullptr;
  GameObject* ito_coin = nullptr;
  GameObject* item = nullptr;  // the slot image "item01".."item03"
  AudioSource put_sound;

  explicit Put17_Item(int slot) : slot_(slot) {}
  void fields(Fields& f) override;
  void handlers(Handlers& h) override;
  void setUp() override;
  void Touch_Item();

 private:
  int slot_;
};

// One old woman's walk (the step variant).
class Bba17_Run : public Component {
 public:
  GameObject* bba = nullptr;
  Animator* bba_anim = nullptr;
  float second = 0;  // declared; nothing reads it

  void fields(Fields& f) override;
  void setUp() override;
  void frame() override;
};

// The first one's script also watches the coin on the string: three seconds after it is hung,
// she falls asleep, the other two leave and the stage is won.
class Bba17_Run01 : public Bba17_Run {
 public:
  GameObject* bba02 = nullptr;
  GameObject* bba03 = nullptr;
  AudioSource bgm_sound;
  AudioSource sleep_sound;

  void fields(Fields& f) override;
  void setUp() override;
  void frame() override;
};

}  // namespace gu
