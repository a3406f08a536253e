#pragma once
// The tap pick and the input-lock protocol every stage scene shares.
//  - tapPick: the tag of the object whose collider lies under the primary pointer, in the frame
//    it went down; a press is seen once.
//  - delayedUnlockPoll: run at the start of the one polling script's frame step; 0.5 s after a
//    popup was closed it frees the input lock and the countdown pause.
//  - useLocked: an item use is refused while the input lock or any reaction interval is held.
//  - stageDecided: the winning move is made, the goal is met or the time is out.
#include <optional>
#include <string>

#include "platform/scene/engine_view.h"

namespace gu {

inline constexpr float kUnlockDelay = 0.5f;

std::optional<std::string> tapPick(EngineView& engine);

// Rapid tapping for a player who can hold but not tap fast: under the hold assist
// ("Assist_Hold"), a press held down counts as tapping at a steady kHeldTapsPerSecond, the first
// tap at the press; otherwise it is the plain tap pick.
inline constexpr float kHeldTapsPerSecond = 8;
class RapidTaps {
 public:
  std::optional<std::string> pick(EngineView& engine);

 private:
  float held_ = 0;  // seconds since the last tap counted of this press
};

// `second` is the polling script's own timer.
void delayedUnlockPoll(float& second, float frameTime);

bool useLocked();

// The stage is decided once its winning move is made (the goal item used, the goal device
// triggered: the stage can no longer be lost), its goal is met or its time is out: from then on
// no shop sells, no item is used, no stage device answers and the camera stays at the doors.
bool stageDecided();

// The winning move: called by the use or device that makes it, before the goal follows.
void makeWinningMove();

// The script of a stage scene that runs the delayed unlock poll (its shop or its device). The
// frame's own poller stands down in a scene that has one.
class UnlockPoller {
 public:
  virtual ~UnlockPoller() = default;
};

// Opening a popup: shown and input locked, and for a blocking popup the countdown paused. The
// popup remembers the lock and the pause it found; 0.5 s after its close the poll gives back
// only what it took, so a lock or pause that a stage's own move set stays until that move ends.
void openPopup(GameObject* popup, bool pausesClock);
void openBlockingPopup(GameObject* popup);
// A scene that starts afresh has no popup open.
void forgetPopupHold();

}  // namespace gu
