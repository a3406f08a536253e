#pragma once
// Test support for the wide stages: the turn button, and the time the camera's pan takes.
#include "session/session.h"

namespace gu::test {

inline void turn(Session& h) {
  h.tap(Target::name("Turn_Button"));
  h.wait(1.0);
}

}  // namespace gu::test
