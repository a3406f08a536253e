#pragma once
// Stage 14: the ropes, the stone and the basin. Three old women come at the elevator under a
// basin hung on a cord right above the first of them. Next door, three pull ropes are for sale
// and come to nothing: a bought rope snaps and is gone a second later. The stone in the rock
// garden is free; thrown, it stops the countdown and the music and knocks the basin loose:
// 1.5 s later the basin lands on the first old woman and her friends flee, and 3.5 s after the
// throw the floor is cleared.
#include <string>

#include "platform/audio/audio.h"
#include "platform/render/sprite.h"
#include "platform/scene/component.h"
#include "platform/scene/registry.h"
#include "stage/bba_run.h"
#include "stage/get_item.h"
#include "stage/put_item.h"

namespace gu {

class Animator;

namespace stage14 {

inline constexpr const char* kStone = "stone";
inline constexpr const char* kHitFlag = "hit_flg";
inline constexpr int kRopes = 3;

inline constexpr float kRopeGone = 1.0f;  // seconds a bought rope hangs snapped before it goes
inline constexpr float kHitFrom = 1.5f;   // the basin lands in this window after the throw
inline constexpr float kHitUntil = 1.7f;
inline constexpr float kGoalAt = 3.5f;  // seconds from the throw to the goal

}  // namespace stage14

// The shop: the three ropes (the scene's goods other than the stone, in list order), each
// snapping at its purchase and gone a second later on its own clock, and the free stone, which
// goes into slot 1. A snapped rope is not for sale again, and buying one never touches the
// stone in the slot. Also the stage's delayed-unlock poller.
class getItem14 : public Shop {
 public:
  Sprite* img_rope01 = nullptr;
  Sprite* img_rope02 = nullptr;
  Sprite* img_rope03 = nullptr;
  SpriteRef sp_rope01, sp_rope02, sp_rope03;

  void fields(Fields& f) override;
  void lookups(Lookups& l) override;
  void setUp() override;
  void frame() override;

 private:
  // Rope 0..2 for the good with this tag, or -1 (the stone, or no good of the stage).
  int ropeOf(const std::string& tag) const;
  const Good* rope(int r) const;
  void sell();
  void buyRope(int r, const Good& good);
  void buyStone(const Good& stone);
  void ropeClocks();
  float rope_second[stage14::kRopes] = {-1, -1, -1};  // since each rope was bought; below 0 on sale
};

namespace stage14 {
// Their walk: a small step every frame of a window.
inline constexpr Walker::Style kWalk{false, nullptr};
}  // namespace stage14

// The first old woman's walk, which starts the stage music, and the stone's clock: the hit,
// then the goal.
class Bba14_Run01 : public Walker {
 public:
  Bba14_Run01() : Walker(stage14::kWalk.leading()) {}
  GameObject* bba02 = nullptr;
  GameObject* bba03 = nullptr;
  GameObject* tarai = nullptr;
  float second_stone = 0;
  AudioSource tarai_sound;

  void fields(Fields& f) override;
  void lookups(Lookups& l) override;
  void frame() override;

 private:
  void stoneClock();
};

// Throwing the stone from slot 1. Only the input lock holds it back: the ropes' purchases never
// hold the throw back.
class put14_Item1 : public PutItem {
 public:
  GameObject* tarai = nullptr;
  Animator* tarai_anim = nullptr;
  AudioSource bgm_sound;

  put14_Item1() : PutItem(1, {.holds = Style::Holds::LockOnly}) {}
  void fields(Fields& f) override;
  void lookups(Lookups& l) override;
  void setUp() override;

 protected:
  void use(const std::string& itemName) override;
};

}  // namespace gu
