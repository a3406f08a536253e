#pragma once
// Stage 15: capsules and the ball. Three old women approach in fixed poses. A capsule (1000
// coins, three on sale) swallows the three and, 2.5 s later, leaves three changed figures
// standing in their place; it never ends the stage. The ball (500 coins) brings the first old
// woman back if she was changed, sends the other two away and hits her: the stage is won at once.
#include <string>
#include <vector>

#include "platform/assets/registry.h"
#include "platform/audio/audio.h"
#include "platform/core/component.h"
#include "stage/get_item.h"

namespace gu {

namespace stage15 {

inline const std::vector<ShopItem> kShop = {
    {"capcele01", 1000}, {"capcele02", 1000}, {"capcele03", 1000}, {"ball", 500}};
inline const char* const kBall = "ball";
inline constexpr float kCapsuleTime = 2.5f;  // seconds a capsule holds them before they change

bool isCapsule(const std::string& item);

}  // namespace stage15

// The shop of the toy stall, and the capsule timer: 2.5 s after a capsule's use the changed
// figures appear. The poll and the timer share `second`, as the stall's one clock.
class getItem15 : public Shop {
 public:
  GameObject* bba = nullptr;
  GameObject* bba02 = nullptr;
  GameObject* bba03 = nullptr;
  Animator* bba_anim = nullptr;
  GameObject* capsele = nullptr;
  GameObject* pika_bba = nullptr;
  GameObject* pika_bba02 = nullptr;
  GameObject* pika_bba03 = nullptr;
  GameObject* get_item04 = nullptr;
  GameObject* price04 = nullptr;

  void fields(Fields& f) override;
  void setUp() override;
  void frame() override;

 protected:
  const std::vector<ShopItem>& items() const override { return stage15::kShop; }

 private:
  void purchase15();
  void capsuleTimer();
};

// Throwing a capsule or the ball from one item slot.
class Put15_Item : public Component {
 public:
  GameObject* bba = nullptr;
  GameObject* bba02 = nullptr;
  GameObject* bba03 = nullptr;
  Animator* bba_anim = nullptr;
  const void* bbaanim_info = nullptr;  // the recorded animation state; nothing reads it
  GameObject* capsele = nullptr;
  GameObject* mainCamera = nullptr;
  GameObject* item = nullptr;  // the slot image "item01".."item03"
  GameObject* pika_bba = nullptr;
  GameObject* pika_bba02 = nullptr;
  GameObject* pika_bba03 = nullptr;
  AudioSource put_sound;
  AudioSource bgm_sound;
  AudioSource hit_sound;

  explicit Put15_Item(int slot) : slot_(slot) {}
  void fields(Fields& f) override;
  void handlers(Handlers& h) override;
  void setUp() override;
  void Touch_Item();

 private:
  void throwCapsule();
  void throwBall();
  int slot_;
};

// One old woman's approach: fixed poses per window, no reactions of her own.
class Bba15_Run : public Component {
 public:
  GameObject* bba = nullptr;
  Animator* bba_anim = nullptr;
  float second = 0;  // declared; nothing reads it
  AudioSource bgm_sound;

  void fields(Fields& f) override;
  void setUp() override;
  void frame() override;
};

}  // namespace gu
