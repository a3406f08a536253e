#pragma once
// Playing a stage as a player would, on the real scenes: buy by tapping a good, close the
// purchase popup, drag a slot's image onto her.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "session/session.h"
#include "state/inisial.h"
#include "wide_stage.h"

namespace gu::test {

class Player {
 public:
  // Starts the stage with this balance, as the stage select would; with a seed, the game's
  // random numbers start from it.
  Player(int stage, int money, std::optional<uint64_t> seed = std::nullopt) {
    session = std::make_unique<Session>(
        Session::Options{std::string(GOINGUP_SOURCE_DIR) + "/assets", ""});
    Inisial::stage = stage;
    Inisial::end_stage = stage;
    Inisial::all_money = money;
    if (seed) session->engine().random().reseed(*seed);
    session->scene(sceneName(stage));
  }
  static std::string sceneName(int stage) {
    return std::string("stage") + (stage < 10 ? "0" : "") + std::to_string(stage);
  }

  Session& h() { return *session; }
  bool shown(const std::string& name) { return session->engine().find(name) != nullptr; }
  // Taps the good; true when its purchase popup opened.
  bool buy(const std::string& tag) {
    session->tap(Target::tag(tag));
    return shown("Get_Popup");
  }
  // Buys and closes the popup, then waits out the input lock.
  bool buyAndClose(const std::string& tag) {
    bool bought = buy(tag);
    if (bought) {
      session->tap(Target::name("GetClose_Btn"));
      session->wait(0.6);
    }
    return bought;
  }
  void closeError() {
    session->tap(Target::name("ErrorClose_Btn"));
    session->wait(0.6);
  }
  void use(int slot) {
    session->drag(Target::name("item0" + std::to_string(slot)), Target::name("bba"));
  }
  bool flag(const std::string& name) {
    return session->dump()["objects"]["bba"]["animator"].value(name, false);
  }
  std::string scene() { return session->engine().sceneName(); }
  // Turns the camera to the other end of its track and waits for the pan to end.
  void turn() { test::turn(*session); }
  // Once the goal is met: a second later the clear screen pays `reward` on top of `money`
  // and saves the next floor, and its Next button goes there.
  void expectClearedThenNext(int money, int reward) {
    int next = Inisial::stage + 1;
    session->wait(1.1);
    EXPECT_TRUE(shown("clear"));
    EXPECT_EQ(Inisial::all_money, money + reward);
    EXPECT_EQ(session->store().get("Stage"), next);
    session->tap(Target::name("next_btn"));
    session->step();
    EXPECT_EQ(scene(), sceneName(next));
  }

  std::unique_ptr<Session> session;
};

inline int slotIntervalOf(int slot) {
  return slot == 1   ? Inisial::item01_interval
         : slot == 2 ? Inisial::item02_interval
                     : Inisial::item03_interval;
}

}  // namespace gu::test
