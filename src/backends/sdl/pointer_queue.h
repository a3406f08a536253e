#pragma once
// The engine's one pointer, fed by mouse and touch events as they come and read once per logic
// step. A press and release inside one step both reach that step; a second tap inside the same
// step waits for the next one, so no tap is lost or merged.
#include <deque>

#include "platform/input/pointer.h"

namespace gu::desktop {

class PointerQueue {
 public:
  void down(Vec2 at);
  void move(Vec2 at);
  void up(Vec2 at);
  // The input of the next logic step.
  PointerInput next();
  // Drops input not yet read (the game paused).
  void clear() { pending_.clear(); }
  bool held() const { return live_.held; }
  Vec2 position() const { return live_.position; }

 private:
  static constexpr size_t kMaxPending = 32;
  std::deque<PointerInput> pending_;  // presses and releases not yet read, one per step
  PointerInput live_;                 // the pointer as of the last event
};

}  // namespace gu::desktop
