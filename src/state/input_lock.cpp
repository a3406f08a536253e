#include "state/input_lock.h"

#include "platform/physics/collider.h"
#include "state/inisial.h"
#include "state/player_settings.h"

namespace gu {

namespace {
std::optional<std::string> tagUnderPointer(Engine& engine) {
  Vec2 world = engine.screenToWorld(engine.pointerPosition());
  Collider* hit = engine.overlapPoint(world);
  if (!hit) return std::nullopt;
  return hit->object->tag();
}
}  // namespace

std::optional<std::string> tapPick(Engine& engine) {
  if (!engine.pointerWentDown()) return std::nullopt;
  return tagUnderPointer(engine);
}

std::optional<std::string> RapidTaps::pick(Engine& engine) {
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

void delayedUnlockPoll(float& second, float frameTime) {
  if (Inisial::close_delay != 1) return;
  second += frameTime;
  if (second >= kUnlockDelay) {
    Inisial::popup_lock = 0;
    Inisial::time_stop = 0;
    Inisial::close_delay = 0;
    second = 0;
  }
}

bool useLocked() {
  return Inisial::popup_lock == 1 || Inisial::item01_interval == 1 ||
         Inisial::item02_interval == 1 || Inisial::item03_interval == 1;
}

bool stageDecided() {
  return Inisial::game_goal == 1 || Inisial::game_over == 1;
}

void openBlockingPopup(GameObject* popup) {
  if (popup) popup->show();
  Inisial::popup_lock = 1;
  Inisial::time_stop = 1;
}

}  // namespace gu
