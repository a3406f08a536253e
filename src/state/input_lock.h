#pragma once
// The tap pick and the input-lock protocol every stage scene shares.
//  - tapPick: the tag of the object whose collider lies under the primary pointer, in the frame
//    it went down; a press is seen once.
//  - delayedUnlockPoll: run at the start of the one polling script's frame step; 0.5 s after a
//    popup was closed it frees the input lock and the countdown pause.
//  - useLocked: an item use is refused while the input lock or any reaction interval is held.
#include <optional>
#include <string>

#include "platform/core/engine.h"
#include "state/inisial.h"

namespace gu {

inline constexpr float kUnlockDelay = 0.5f;

std::optional<std::string> tapPick(Engine& engine);

// `second` is the polling script's own timer.
void delayedUnlockPoll(float& second, float frameTime);

bool useLocked();

// The stage is decided (won or lost): nothing is sold or used any more.
inline bool stageDecided() {
  return Inisial::game_goal == 1 || Inisial::game_over == 1;
}

// Opening a blocking popup: shown, input locked, countdown paused.
void openBlockingPopup(GameObject* popup);

}  // namespace gu
