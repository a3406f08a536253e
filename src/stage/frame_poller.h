#pragma once
// The frame's own delayed-unlock poller. Every stage scene needs exactly one script that frees
// the input lock 0.5 s after a popup closes (the hint and coin popups close on every stage);
// most stages' shops or devices do it, and where a stage has none, this one does.
#include "platform/scene/component.h"

namespace gu {

class FrameUnlockPoll : public Component {
 public:
  float second = 0;

  void setUp() override;
  void frame() override;

 private:
  bool standing_down_ = false;  // the stage has a poller of its own
};

}  // namespace gu
