#pragma once
// Stage 16: steering the old women into the hole. Three old women approach side by side. The
// header (2000 coins, from the stall next door) puts a receiver on each head and brings out the
// steering pad: its left and right buttons slide all three sideways together. A lever on the
// elevator wall opens and closes a trap door in the hall floor; whoever walks onto the open trap
// door falls through, and when all three have fallen the stage is won.
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/scene/component.h"
#include "platform/scene/registry.h"
#include "stage/bba_run.h"
#include "stage/get_item.h"
#include "stage/put_item.h"
#include "state/input_lock.h"

namespace gu {

namespace stage16 {

inline constexpr const char* kHeader = "header";  // the good's tag (2000 coins)

inline constexpr float kSteerStep = 0.1f;      // world units a held button moves them per frame
inline constexpr float kLeftBound = -2.0f;     // the first old woman's x below which left stops
inline constexpr float kRightBound = 6.8f;     // ... above which right stops
inline constexpr float kCameraFollowX = 6.0f;  // from here the camera follows them to the right
inline constexpr float kFallStep = 1.0f;       // world units a fallen old woman drops per frame

}  // namespace stage16

// The shop: the header alone. A purchase with slot 1 already filled still takes the coins.
class getItem16 : public Shop {
 public:
  void frame() override;
};

// Using the header from slot 1: the receivers and the steering pad appear, once per stage.
class Put16_Item01 : public PutItem {
 public:
  GameObject* header01 = nullptr;
  GameObject* header02 = nullptr;
  GameObject* header03 = nullptr;
  GameObject* controller_bba = nullptr;
  GameObject* item_back = nullptr;

  Put16_Item01() : PutItem(1, {.holds = Style::Holds::OwnReaction}) {}
  void fields(Fields& f) override;
  void lookups(Lookups& l) override;

 protected:
  void use(const std::string& itemName) override;
};

namespace stage16 {
// Their walk: fixed poses per window; their x belongs to the steering buttons. The second and
// third women ("Bba16_Run02", "Bba16_Run03") are the plain walker with it.
inline constexpr Walker::Style kWalk{true, nullptr};
}  // namespace stage16

// The first one starts the stage music and hides what the header and the lever bring out.
class Bba16_Run01 : public Walker {
 public:
  GameObject* header01 = nullptr;
  GameObject* header02 = nullptr;
  GameObject* header03 = nullptr;
  GameObject* hall = nullptr;
  GameObject* controller_bba = nullptr;

  Bba16_Run01() : Walker(stage16::kWalk.leading()) {}
  void fields(Fields& f) override;
  void setUp() override;
};

// The open trap door: an old woman who walks onto it falls through; all three fallen wins.
// It lives on the trap door, so closing it (hiding the object) also halts the fall.
class Hall_Down : public Component {
 public:
  GameObject* bba01 = nullptr;
  Animator* bba01_anim = nullptr;
  GameObject* bba02 = nullptr;
  Animator* bba02_anim = nullptr;
  GameObject* bba03 = nullptr;
  Animator* bba03_anim = nullptr;
  int bba01_down = 0;
  int bba02_down = 0;
  int bba03_down = 0;
  AudioSource down_sound;
  AudioSource bgm_sound;

  void fields(Fields& f) override;
  void lookups(Lookups& l) override;
  void setUp() override;
  void frame() override;
  void triggerEnter(Collider& other) override;
};

// The lever: each accepted tap opens or closes the trap door; it goes away once the stage is
// decided.
class Rebar_Touch : public Component {
 public:
  GameObject* rebar = nullptr;
  GameObject* hall = nullptr;
  Sprite* img_rebar = nullptr;
  SpriteRef rebar_on, rebar_off;
  std::string object_name;
  int rebar_onoff = 0;  // 0 closed, 1 open
  AudioSource rebar_sound;

  void fields(Fields& f) override;
  void lookups(Lookups& l) override;
  void setUp() override;
  void frame() override;
};

// The steering buttons, one class under both names ("Left_btn", "Right_Btn"): held down, all
// three old women slide sideways together. A held button takes the input lock and its release
// frees it. Once the stage is decided they go away. Steering right also takes the camera along
// once the first old woman passes x = 6.0, unless the turn button's pan is under way: a pan that
// has started runs to its end, and the follow waits.
class SteerButton : public Component {
 public:
  enum Side { kLeft, kRight };
  explicit SteerButton(Side side) : side_(side) {}

  GameObject* mainCamera = nullptr;  // right only
  GameObject* bba01 = nullptr;
  GameObject* bba02 = nullptr;
  GameObject* bba03 = nullptr;
  GameObject* button = nullptr;  // "left_btn" / "right_btn"
  Sprite* img_button = nullptr;
  SpriteRef button_on, button_off;
  int mouseon_flg = 0;
  int camera_flg = 0;                // 1 while the camera follows them to the right end
  GameObject* obj_button = nullptr;  // the turn button (right only)
  Sprite* img_turn = nullptr;
  SpriteRef sp_left, sp_right;

  void fields(Fields& f) override;
  void lookups(Lookups& l) override;
  void setUp() override;
  void frame() override;
  void pointerDown() override;
  void pointerUp() override;

 private:
  void followWithTheCamera();
  Side side_;
};

}  // namespace gu
