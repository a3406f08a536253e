#pragma once
// Stage 18: the small light and the cleaner. Three old women approach in fixed poses. The torch
// stall sells the small light (1000 coins), which shrinks all three for five seconds; a piece of
// rubbish lies on the floor for free. Thrown in the hall, the rubbish wakes the cleaner, whose
// round takes it to the rubbish and then past each old woman: while they are small it sweeps them
// up, and rubbish thrown while they are small keeps them small for good. Sweeping up the third
// wins the stage.
#include <string>

#include "platform/audio/audio.h"
#include "platform/scene/component.h"
#include "platform/scene/registry.h"
#include "stage/bba_run.h"
#include "stage/get_item.h"
#include "stage/put_item.h"

namespace gu {

namespace stage18 {

// The goods and their prices are the scene's StageGoods.
inline constexpr const char* kSmallLight = "small_light";
inline constexpr const char* kGomi = "gomi";
inline constexpr const char* kWomen[] = {"bba01", "bba02", "bba03"};  // their tags
inline constexpr const char* kSmallFlag = "small_flg";
inline constexpr const char* kRunFlag = "run_flg";
inline constexpr int kSlots = 2;
inline constexpr float kLockHold = 1.0f;   // the small light holds the input lock this long
inline constexpr float kSmallTime = 5.0f;  // seconds they stay small
// size_flg on this floor: normal, small for five seconds, small for good.
inline constexpr int kNormal = 0;
inline constexpr int kSmall = 1;
inline constexpr int kSmallForGood = 2;

}  // namespace stage18

// The shop: two slots; the small light is priced, the rubbish is free.
class getItem18 : public Shop {
 public:
  GameObject* gomi = nullptr;

  void fields(Fields& f) override;
  void lookups(Lookups& l) override;
  void setUp() override;
  void frame() override;

 private:
  void purchase();
};

// Using the small light or throwing the rubbish from slot 1 or 2. Only the input lock guards
// this floor's uses: the small light's interval runs five seconds.
class Put18_Item : public PutItem {
 public:
  GameObject* bba02 = nullptr;
  GameObject* bba03 = nullptr;
  Animator* bba02_anim = nullptr;
  Animator* bba03_anim = nullptr;
  GameObject* rumba = nullptr;
  Animator* rumba_anim = nullptr;
  GameObject* gomi = nullptr;
  AudioSource small_sound;

  explicit Put18_Item(int slot)
      : PutItem(slot, {.holds = Style::Holds::LockOnly, .putSound = false}) {}
  void fields(Fields& f) override;
  void lookups(Lookups& l) override;
  void setUp() override;

 protected:
  void use(const std::string& used) override;
};

namespace stage18 {
// Their walk: fixed poses per window, whatever their size. The second and third women
// ("Bba18_Run02", "Bba18_Run03") are the plain walker with it.
inline constexpr Walker::Style kWalk{true, nullptr};
}  // namespace stage18

// The first one's script also times the small light: it frees the input lock a second after the
// light (or the rubbish) took it, and after five seconds lets all three grow back, unless the
// rubbish was thrown meanwhile.
class Bba18_Run01 : public Walker {
 public:
  Bba18_Run01() : Walker(stage18::kWalk.leading()) {}
  GameObject* bba02 = nullptr;
  GameObject* bba03 = nullptr;
  Animator* bba02_anim = nullptr;
  Animator* bba03_anim = nullptr;

  void fields(Fields& f) override;
  void lookups(Lookups& l) override;
  void setUp() override;
  void frame() override;

 private:
  void smallTimer();
};

// The cleaner's trigger: it sweeps up the rubbish, and the old women once they are small for
// good; the third one swept up wins the stage.
class Rumba_Catch : public Component {
 public:
  GameObject* bba01 = nullptr;
  GameObject* bba02 = nullptr;
  GameObject* bba03 = nullptr;
  GameObject* gomi = nullptr;
  AudioSource catch_sound;

  void fields(Fields& f) override;
  void lookups(Lookups& l) override;
  void triggerEnter(Collider& other) override;
};

}  // namespace gu
