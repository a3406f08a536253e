#pragma once
// Stage 6: dog food. Two packs (500 coins each, the scene's StageGoods, with no role of their
// own: what a pack does is Put06_Item's) are sold in the pet corner beside the elevator; the
// shop is the frame's (getItem06). Where the camera looks when a pack is used decides who gets
// it: towards the elevator she does, at the pet corner the dog does. Her first pack she simply
// eats (it costs 5 s); the second brings the dog running: time stops, the dog chases her off to
// the left for 5 s and the stage is won. A pack the dog eats is lost and costs 5 s.
#include <string>

#include "platform/audio/audio.h"
#include "platform/scene/component.h"
#include "platform/scene/registry.h"
#include "stage/bba_run.h"
#include "stage/put_item.h"

namespace gu {

class Animator;

namespace stage06 {

inline constexpr float kPenalty = 5.0f;      // seconds a pack she eats, or the dog eats, costs
inline constexpr float kEatLength = 1.5f;    // her first pack: how long she munches
inline constexpr float kChaseLength = 5.0f;  // the dog chases her this long, then the doors close
inline constexpr float kHerStep = 0.04f;     // world units she flees to the left per frame
inline constexpr float kDogStep = 0.1f;      // world units the dog runs to the left per frame

inline constexpr const char* kPacks[] = {"dog_food", "dog_food02"};
// Her looks, and the dog's.
inline constexpr const char* kEatFlag = "eat_flg";
inline constexpr const char* kFleeFlag = "dog_flg";
inline constexpr const char* kDogRunFlag = "dogrun_flg";
inline constexpr const char* kDogEatFlag = "dogeat_flg";

// stage06_camera_direct: where the last pack went.
inline constexpr int kToHer = 0;
inline constexpr int kToDog = 1;

// Either pack works the same.
bool isDogFood(const std::string& item);

}  // namespace stage06

// Using a pack from slot 1 or 2 (Put06_Item01, Put06_Item02): the camera's end of its track
// picks who gets it. Only this slot's own reaction blocks it, not the other slot's.
class Put06_Item : public PutItem {
 public:
  explicit Put06_Item(int slot) : PutItem(slot, kGuard) {}

  GameObject* dog = nullptr;
  Animator* dog_anim = nullptr;
  AudioSource dog_baw;

  void fields(Fields& f) override;
  void lookups(Lookups& l) override;
  void setUp() override;

 protected:
  void use(const std::string& itemName) override;

 private:
  static constexpr Style kGuard{
      .view = Style::View::Anywhere, .holds = Style::Holds::OwnReaction, .putSound = false};
  void feedHer();
  void feedDog();
};

// Her approach (a small step every frame of a window) and her reactions to the dog food: the
// first pack's munching, and the chase that wins the stage.
class Bba06_Run : public BbaRun {
 public:
  GameObject* dog = nullptr;

  void fields(Fields& f) override;
  void lookups(Lookups& l) override;
  void frame() override;

 private:
  void dogFoodReaction();
  void endDogFoodReaction();
};

}  // namespace gu
