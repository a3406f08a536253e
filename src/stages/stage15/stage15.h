#pragma once
// Stage 15: capsules and the ball. Three old women approach in fixed poses. A capsule (three on
// sale) swallows the three and, 2.5 s later, leaves three changed figures standing in their
// place; it never ends the stage. The ball brings the first old woman back if she was changed,
// sends the other two away and hits her: the stage is won at once. The goods and their prices
// are the scene's StageGoods.
#include <string>

#include "platform/audio/audio.h"
#include "platform/scene/component.h"
#include "platform/scene/registry.h"
#include "stage/bba_run.h"
#include "stage/get_item.h"
#include "stage/put_item.h"

namespace gu {

namespace stage15 {

inline constexpr const char* kCapsules[] = {"capcele01", "capcele02", "capcele03"};
inline constexpr const char* kBall = "ball";
inline constexpr const char* kHitFlag = "hit_flg";
inline constexpr float kCapsuleTime = 2.5f;  // seconds a capsule holds them before they change

bool isCapsule(const std::string& item);

}  // namespace stage15

// The toy stall's shop, sold out once the third slot is filled, and the capsule timer: 2.5 s
// after a capsule's use the changed figures appear. The poll and the timer share `second`, the
// stall's one clock.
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

  getItem15() : Shop({.sellsOut = true}) {}
  void fields(Fields& f) override;
  void lookups(Lookups& l) override;
  void setUp() override;
  void frame() override;

 private:
  void capsuleTimer();
};

// Throwing a capsule or the ball from one item slot (Put15_Item01 .. Put15_Item03).
class Put15_Item : public PutItem {
 public:
  GameObject* bba02 = nullptr;
  GameObject* bba03 = nullptr;
  GameObject* capsele = nullptr;
  GameObject* pika_bba = nullptr;
  GameObject* pika_bba02 = nullptr;
  GameObject* pika_bba03 = nullptr;
  AudioSource bgm_sound;
  AudioSource hit_sound;

  using PutItem::PutItem;
  void fields(Fields& f) override;
  void lookups(Lookups& l) override;

 protected:
  void use(const std::string& itemName) override;

 private:
  void throwCapsule();
  void throwBall();
};

namespace stage15 {
// Her walk and her friends': fixed poses per window. The first one ("Bba15_Run01") also starts
// the stage music, as on every floor.
inline constexpr Walker::Style kWalk{true, nullptr};
}  // namespace stage15

}  // namespace gu
