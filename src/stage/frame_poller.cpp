/*
 * Runs the delayed unlock every frame, unless set-up found an UnlockPoller among the scene's
 * components, which then does it instead.
 */
#include "stage/frame_poller.h"

#include "platform/scene/engine_view.h"
#include "platform/scene/scene.h"
#include "state/input_lock.h"

namespace gu {

void FrameUnlockPoll::setUp() {
  for (Component* c : object().scene().components())
    if (dynamic_cast<UnlockPoller*>(c)) standing_down_ = true;
}

void FrameUnlockPoll::frame() {
  if (!standing_down_) delayedUnlockPoll(second, engine().frameTime());
}

}  // namespace gu
