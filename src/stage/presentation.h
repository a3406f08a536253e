#pragma once
// What the frame shows and plays around the game's own state, never changing it: the last five
// seconds, the floor's goal at its start, the first floor's pointing hand, a wrong item's cost
// and the clear's coins.
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/scene/component.h"
#include "platform/scene/registry.h"

namespace gu {

// Under five seconds left the timer turns red, pulses and ticks every second.
class Time_Warning : public Component {
 public:
  AudioSource tick_sound;

  void fields(Fields& f) override { f("tick_sound", tick_sound); }
  void lookups(Lookups& l) override;
  void setUp() override;
  void frame() override;

 private:
  void look(bool warning, float pulse);
  GameObject* parts_[5] = {};  // the panel and its four digits
  int lastWhole_ = -1;
  float sincePulse_ = 1;
};

// The floor's goal in a strip across the hall for two seconds at its start ("floor_goal_NN"
// from the string table). It locks nothing: the countdown runs.
class Floor_Caption : public Component {
 public:
  float second = 0;

  void lookups(Lookups& l) override;
  void setUp() override;
  void frame() override;

 private:
  GameObject* strip_ = nullptr;
};

// The first floor, until it is first cleared: a hand shows how to play, tapping a good, then
// dragging it from its slot onto her. It goes at the first purchase and the first use.
class Tutorial_Hand : public Component {
 public:
  GameObject* good = nullptr;  // the good it points at
  GameObject* bba = nullptr;
  float second = 0;

  void fields(Fields& f) override;
  void setUp() override;
  void frame() override;

 private:
  GameObject* slot_ = nullptr;  // slot 1's image, whose drag it shows
  Vec3 slotHome_;
  bool used_ = false;
};

// A wrong item's cost, told at once: "−5 s" rises by the timer and fades, with the error sound
// and a buzz where the player allows it.
class Penalty_Pop : public Component {
 public:
  AudioSource error_sound;
  float second = -1;  // seconds into the pop-up, or below 0

  void fields(Fields& f) override { f("error_sound", error_sound); }
  void lookups(Lookups& l) override { l.object("penalty_pop"); }
  void setUp() override;
  void frame() override;

 private:
  GameObject* pop_ = nullptr;
  Vec3 home_;     // where it starts rising
  int seen_ = 0;  // penalties already told
};

// The clear screen's payout, seen: coins fly from the coins won into the balance while it
// counts up.
class Coin_Flight : public Component {
 public:
  float second = -1;  // seconds into the flight, or below 0

  void lookups(Lookups& l) override;
  void sceneStart() override;
  void frame() override;

 private:
  GameObject* from_ = nullptr;  // the coins won
  GameObject* to_ = nullptr;    // the balance
  std::vector<GameObject*> coins_;
  int money_ = 0;
};

// A winning blow that takes something out of the scene (floor 20's UFO) still shows: at the
// goal a stand-in takes its place and size and tumbles down, spinning, while the doors close.
class Goal_Tumble : public Component {
 public:
  GameObject* gone = nullptr;      // what the goal hides
  GameObject* stand_in = nullptr;  // what falls in its place
  AudioSource fall_sound;
  float second = -1;  // seconds into the fall, or below 0

  void fields(Fields& f) override;
  void setUp() override;
  void frame() override;

 private:
  Vec3 from_;
  float scale_ = 1;
};

// The game-over scene's first beat: after a time-out a stopwatch stamp and "Time's up!".
class TimesUp_Beat : public Component {
 public:
  GameObject* stamp = nullptr;

  void fields(Fields& f) override;
  void setUp() override;
};

}  // namespace gu
