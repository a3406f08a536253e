#include "state/input_lock.h"

#include "platform/physics/collider.h"
#include "state/inisial.h"
#include "state/player_settings.h"

namespace gu {

namespace {
std::optional<std::string> tagUnderPointer(EngineView& engine) {
  Vec2 world = engine.screenToWorld(engine.pointerPosition());
  Collider* hit = engine.overlapPoint(world);
  if (!hit) return std::nullopt;
  return hit->object->tag();
}
}  // namespace

std::optional<std::string> tapPick(EngineView& engine) {
  if (!engine.pointerWentDown()) return std::nullopt;
  return tagUnderPointer(engine);
}

std::optional<std::string> RapidTaps::pick(EngineView& engine) {
  if (engine.pointerWentDown()) {
    held_ = 0;
    return tagUnderPointer(engine);
  }
  if (!engine.pointerHeld() || !player_settings::isOn(engine, player_settings::kAssistHold)) {
    held_ = 0;
    return std::nullopt;
  }
  held_ += engine.frameTime();
  if (held_ < 1 / kHeldTapsPerSecond) return std::nullopt;
  held_ -= 1 / kHeldTapsPerSecond;
  return tagUnderPointer(engine);
}

namespace {

// What the open popup found when it opened: a lock or a pause that a stage's own move set before
// it is that move's to release, not the popup's.
struct PopupHold {
  bool active = false;
  int lock = 0;
  int pause = 0;
} hold;

// The popup gives back only what it took.
void releasePopupHold() {
  if (!hold.active || hold.lock != 1) Inisial::popup_lock = 0;
  if (!hold.active || hold.pause != 1) Inisial::time_stop = 0;
  hold = PopupHold{};
}

}  // namespace

void delayedUnlockPoll(float& second, float frameTime) {
  if (Inisial::close_delay != 1) return;
  second += frameTime;
  if (second >= kUnlockDelay) {
    releasePopupHold();
    Inisial::close_delay = 0;
    second = 0;
  }
}

void openPopup(GameObject* popup, bool pausesClock) {
  // A popup opened while another one's unlock is pending keeps that one's record, and holds the
  // lock until its own close.
  if (!hold.active) hold = {true, Inisial::popup_lock, Inisial::time_stop};
  Inisial::close_delay = 0;
  if (popup) popup->show();
  Inisial::popup_lock = 1;
  if (pausesClock) Inisial::time_stop = 1;
}

void forgetPopupHold() {
  hold = PopupHold{};
}

void makeWinningMove() {
  Inisial::goal_move = 1;
}

bool useLocked() {
  return Inisial::popup_lock == 1 || Inisial::item01_interval == 1 ||
         Inisial::item02_interval == 1 || Inisial::item03_interval == 1;
}

bool stageDecided() {
  return Inisial::game_goal == 1 || Inisial::game_over == 1 || Inisial::goal_move == 1;
}

void openBlockingPopup(GameObject* popup) {
  openPopup(popup, true);
}

}  // namespace gu
