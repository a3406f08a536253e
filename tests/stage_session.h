#pragma once
// Test support for playing a stage through its real scene: the stage opened as a player reaches
// it, and the few moves every wide stage's tests repeat.
#include <memory>
#include <string>

#include "session/session.h"
#include "state/inisial.h"

namespace gu::test {

// Stage `stage` opened with a fresh stage state and `money` coins.
inline std::unique_ptr<Session> openStage(int stage, int money) {
  auto h =
      std::make_unique<Session>(Session::Options{std::string(GOINGUP_SOURCE_DIR) + "/assets", ""});
  Inisial::stageStateReset();
  Inisial::stage = stage;
  Inisial::end_stage = stage;
  Inisial::all_money = money;
  h->scene(stage < 10 ? "stage0" + std::to_string(stage) : "stage" + std::to_string(stage));
  return h;
}

// The turn button, and the time its pan takes.
inline void turn(Session& h) {
  h.tap(Target::name("Turn_Button"));
  h.wait(1.0);
}

// Taps what is on sale and closes the purchase popup, until the lock is free again.
inline void buy(Session& h, const std::string& tag) {
  h.tap(Target::tag(tag));
  h.tap(Target::name("GetClose_Btn"));
  h.wait(0.6);
}

}  // namespace gu::test
