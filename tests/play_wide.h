#pragma once
// Playing the wide stages, whose goods are sold at a stall to the right of the doors: turning
// the camera there and back, using an item in the hall, counting a sound, and checking the
// clear once the goal is met.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "play.h"

namespace gu::test {

// One tap on the turn button and the whole slide to the other end of the camera's track.
inline void turn(Player& p) {
  p.session->tap(Target::name("Turn_Button"));
  p.session->wait(1.0);
}

// Starts the stage, buys these goods at the stall in this order and comes back to the hall.
inline Player boughtAtTheStall(int stage, const std::vector<std::string>& goods, int money = 5000) {
  Player p(stage, money);
  turn(p);
  for (const std::string& tag : goods) EXPECT_TRUE(p.buyAndClose(tag)) << tag;
  turn(p);
  return p;
}

// Drags a slot's image into the hall and lets go there.
inline void useAt(Player& p, int slot, Target where) {
  p.session->drag(Target::name("item0" + std::to_string(slot)), where);
}

inline int timesPlayed(Player& p, const std::string& sound) {
  const auto& played = p.session->engine().audio().played();
  return int(std::count(played.begin(), played.end(), sound));
}

// The goal met with `money` before the reward: a second later the clear shows the whole seconds
// left paid out and the next floor saved.
inline void expectCleared(Player& p, int money, int nextStage) {
  ASSERT_EQ(Inisial::game_goal, 1);
  int reward = int(Inisial::second) * 100;
  p.session->wait(1.1);
  EXPECT_TRUE(p.shown("clear"));
  EXPECT_EQ(Inisial::all_money, money + reward);
  EXPECT_EQ(p.session->store().get("Stage"), nextStage);
}

}  // namespace gu::test
