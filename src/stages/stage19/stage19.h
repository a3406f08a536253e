#pragma once
// Stage 19: the big light and the UFO. Three old women stand shrunk in front of the elevator;
// small, they do not come nearer, but after 20 s they grow back by themselves. The big light
// (1000 coins, from the storeroom next door) shone on them makes them grow at once and costs
// 10 s. Shone on the eye in the storeroom, it hatches an alien: the alien walks to the elevator,
// pulls the camera along and calls its UFO. If the women are still small, the UFO lifts them
// away and the stage is won; if they have grown, the alien leaves alone.
#include "platform/audio/audio.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/registry.h"
#include "stage/bba_run.h"
#include "stage/put_item.h"
#include "state/inisial.h"

namespace gu {

class Animator;

namespace stage19 {

inline constexpr int kNormal = 1;  // size_flg: the old women are their normal size
inline constexpr int kSmall = 2;   // size_flg: the old women are small

inline constexpr float kGrowthTime = 20.0f;  // they grow back by themselves after this long
inline constexpr float kLightCost = 10.0f;   // seconds the big light on them costs
inline constexpr float kHatchTime = 1.0f;    // the alien is born this long after the eye is lit
inline constexpr float kPullDelay = 1.5f;    // the alien pulls the camera along after this long
inline constexpr float kUfoDelay = 1.5f;     // the UFO acts this long after it appears
inline constexpr float kEtStep = 0.04f;      // world units the alien walks per frame
inline constexpr float kRiseStep = 0.01f;    // world units the lifted rise per frame
inline constexpr float kUfoStop = -0.6f;     // the alien stops and calls the UFO left of this x
inline constexpr float kLiftedAt = 2.6f;     // the lifted vanish above this y
inline constexpr float kEtGone = -5.0f;      // the alien has walked off left of this x

inline constexpr const char* kLight = "big_light";      // on sale in the storeroom (StageGoods)
inline constexpr const char* kBirthFlag = "birth_flg";  // the eye's look in the light
inline constexpr const char* kStopFlag = "stop_flg";    // the alien standing, calling its UFO
inline constexpr const char* kUpFlag = "up_flg";        // the UFO leaving

// Their normal size and places, by the growth and by the big light alike.
inline constexpr float kGrownScale = 0.7f;
inline constexpr Vec3 kGrownAt[3] = {{-0.5f, 1.1f, 0}, {0.5f, 1.1f, 0}, {-1.45f, 1.17f, 0}};

// Puts the three old women at their normal size and places.
void growUp(GameObject* bba, GameObject* bba02, GameObject* bba03);

}  // namespace stage19

namespace stage19 {
inline bool normalSize() {
  return Inisial::size_flg == kNormal;
}

// Their walk: fixed poses per window, only while they are their normal size.
inline constexpr Walker::Style kWalk{true, normalSize};
}  // namespace stage19

// On the first old woman: her walk, the growth after 20 s (timed with `second`, from the start
// of the stage), and the alien's birth 1 s after the eye is lit. The stage music starts with
// them.
class Bba19_Run01 : public Walker {
 public:
  Bba19_Run01() : Walker(stage19::kWalk.leading()) {}
  GameObject* bba02 = nullptr;
  GameObject* bba03 = nullptr;
  GameObject* ufo = nullptr;
  GameObject* et = nullptr;
  GameObject* et_eye = nullptr;
  float birth_second = 0;  // since the eye was lit
  int big_flg = 0;         // 1 once they have grown by themselves

  void fields(Fields& f) override;
  void setUp() override;
  void frame() override;

 private:
  void growth();
  void birth();
};

// Using the big light from slot 1: towards the elevator it grows the small old women; at the
// storeroom it lights the eye. Between the ends (the camera moving) it does both.
class Put19_Item01 : public PutItem {
 public:
  GameObject* et = nullptr;
  GameObject* et_eye = nullptr;
  Animator* eteye_anim = nullptr;
  GameObject* bba02 = nullptr;
  GameObject* bba03 = nullptr;
  Animator* bba02_anim = nullptr;
  Animator* bba03_anim = nullptr;
  AudioSource big_sound;
  AudioSource birth_sound;

  Put19_Item01()
      : PutItem(
            1,
            {.view = Style::View::Anywhere, .holds = Style::Holds::LockOnly, .putSound = false}) {}
  void fields(Fields& f) override;
  void lookups(Lookups& l) override;
  void setUp() override;

 protected:
  void use(const std::string& itemName) override;

 private:
  void shineOnThem();
  void shineOnTheEye();
};

// On the alien, from its birth: it walks to the elevator, pulls the camera to the left end and
// holds it there, calls the UFO, and then either the UFO lifts the small old women away and the
// alien walks off (the goal), or it rises into the UFO alone.
class Et_Run : public Component {
 public:
  GameObject* bba = nullptr;
  GameObject* bba02 = nullptr;
  GameObject* bba03 = nullptr;
  GameObject* et = nullptr;
  Animator* et_anim = nullptr;
  GameObject* ufo = nullptr;
  Animator* ufo_anim = nullptr;
  GameObject* mainCamera = nullptr;
  GameObject* obj_button = nullptr;
  Sprite* img_turn = nullptr;
  SpriteRef sp_left, sp_right;
  int ufo_disp = 0;    // 1 while the UFO is acting
  int bacume_flg = 0;  // 1 once the old women have been taken away
  int bgm_flg = 0;     // 1 once the UFO's sound has started
  int camera_flg = 0;  // 1 once the camera is being pulled left
  float camera_second = 0;
  float second = 0;  // since the UFO appeared
  AudioSource bgm_sound;
  AudioSource ufo_sound;

  void fields(Fields& f) override;
  void lookups(Lookups& l) override;
  void setUp() override;
  void frame() override;

 private:
  void walk();
  void pullCamera();
  void ufoActs();
  void liftThem();
  void riseAlone();
  void leave();
};

}  // namespace gu
