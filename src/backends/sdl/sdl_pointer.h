#pragma once
// Mouse (left button) and touch events to the engine's one pointer. The first finger down is
// the pointer until it lifts; the mouse events SDL makes up for a touch are ignored, so a tap
// arrives once.
#include <SDL.h>

#include "backends/sdl/letterbox.h"
#include "backends/sdl/pointer_queue.h"

namespace gu::desktop {

class SdlPointer {
 public:
  // Takes a mouse or touch event; returns false for any other event.
  bool handle(const SDL_Event& event, const Letterbox& box);
  // The input of the next logic step.
  PointerInput next() { return queue_.next(); }
  // The game went to the background: a held press is let go without clicking, and unread
  // input goes.
  void cancel();

 private:
  enum class Holder { None, Mouse, Touch };
  PointerQueue queue_;
  Holder holder_ = Holder::None;
  SDL_TouchID touch_ = 0;
  SDL_FingerID finger_ = 0;
};

}  // namespace gu::desktop
