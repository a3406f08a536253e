#pragma once
// What the frame shows and plays around the game's own state, never changing it: the last five
// seconds, the floor's goal at its start, and the first floor's pointing hand.
#include <string>

#include "platform/assets/registry.h"
#include "platform/audio/audio.h"
#include "platform/core/component.h"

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

// The game-over scene's first beat: after a time-out a stopwatch stamp and "Time's up!".
class TimesUp_Beat : public Component {
 public:
  GameObject* stamp = nullptr;

  void fields(Fields& f) override;
  void setUp() override;
};

}  // namespace gu
