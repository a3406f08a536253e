#pragma once
// Stage 10: the stopwatch and the magic hand. She cannot be stopped in front of the elevator,
// only moved out of its way. The stopwatch (1000 coins, from the stall next door) freezes time
// for 5 s at a cost of 10 s and brings out a magic hand; dragged onto her, the hand holds her
// and she follows the pointer sideways. In the last 0.2 s she runs into the wall beside the
// doors if she stands off to one side, and the stage is won; otherwise the countdown ends it.
#include <vector>

#include "platform/audio/audio.h"
#include "platform/scene/component.h"
#include "platform/scene/registry.h"
#include "stage/bba_run.h"
#include "stage/put_item.h"

namespace gu {

namespace stage10 {

inline constexpr const char* kStopwatch = "timewatch";  // the good's tag (1000 coins)

inline constexpr float kStopLength = 5.0f;   // seconds time stands still
inline constexpr float kStopCost = 10.0f;    // seconds the stopwatch takes off the countdown
inline constexpr float kCrashWindow = 0.2f;  // the last seconds in which she can crash
inline constexpr float kAsideLeft = -2.0f;   // her x at or left of this is out of the way
inline constexpr float kAsideRight = 1.0f;   // her x at or right of this is out of the way
inline constexpr float kCrashGrowth = 1.3f;  // she bounces off the wall a little larger
inline constexpr float kShakeLength = 0.4f;  // seconds a refused stopwatch shakes its slot
inline constexpr float kShakeWidth = 10.0f;  // canvas pixels it shakes to either side
inline constexpr float kShakeRate = 40.0f;   // radians a second

// stage10_catch_flg values.
inline constexpr int kNothingCaught = 0;
inline constexpr int kHeld = 1;      // the hand holds her, pointer still down
inline constexpr int kReleased = 2;  // the hand was let go over her

}  // namespace stage10

// Using the stopwatch from slot 1: time stops, the music gives way to the time-stop hum, she
// freezes, the hand comes out and the turn button goes away for the rest of the stage. From the
// stall's view it is refused (the turn button would be gone with the camera there): the slot
// shakes with the refusal sound, so the player turns back.
class put10_Item : public PutItem {
 public:
  GameObject* magic_hand = nullptr;
  GameObject* turn_btn = nullptr;
  GameObject* item_back = nullptr;
  AudioSource bgm_sound;
  AudioSource time_stop_snd;
  AudioSource error_snd;  // a refused use: the slot shakes with this sound

  // The stop hides the turn button for good, so it may only start while the camera stands at
  // the doors' end of its track: anywhere else the hand and she would stay out of view.
  put10_Item()
      : PutItem(1, {.view = Style::View::AtTheDoors,
                    .holds = Style::Holds::OwnReaction,
                    .putSound = false}) {}
  void fields(Fields& f) override;
  void lookups(Lookups& l) override;
  void setUp() override;
  void frame() override;

 protected:
  void use(const std::string& itemName) override;
  void refused() override;

 private:
  float shake_ = 0;  // seconds of the refusal shake still to run
};

// Her approach (fixed poses per window; her x is never touched here), which starts the stage
// music, the crash that wins the stage, and the end of the stop 5 s after the stopwatch (timed
// with `second`).
class Bba10_Run : public Walker {
 public:
  GameObject* magic_hand = nullptr;
  AudioSource time_stop_snd;
  AudioSource shoutotsu_snd;

  Bba10_Run() : Walker({true, nullptr, true}) {}
  void fields(Fields& f) override;
  void lookups(Lookups& l) override;
  void setUp() override;
  void frame() override;

 private:
  void crashIfAside();
  void endStop();
};

// The magic hand: follows the pointer while time stands still, and tells whether it holds her.
class MagicHand_move : public Component {
 public:
  float Pos_x = 0;
  GameObject* magic_hand = nullptr;
  int mouse_touch = 0;  // 0 untouched, 1 pointer down on the hand, 2 released

  void fields(Fields& f) override;
  void lookups(Lookups& l) override;
  void pointerDown() override;
  void pointerDrag() override;
  void pointerUp() override;
  void triggerStay(Collider& other) override;

 private:
  void followPointer();
};

// On the old woman: while the hand holds her and time stands still, she follows the pointer's x.
class Bba10_move : public Component {
 public:
  float Pos_x = 0;

  void frame() override;
};

}  // namespace gu
