/*
 * Reads the player's switches from the store, with a default for a key never written, and passes
 * them on. The engine and audio keep what apply gave them, so it must run again after a change.
 */
#include "state/player_settings.h"

#include "platform/audio/audio.h"
#include "platform/services/store.h"

namespace gu::player_settings {

bool isOn(const EngineView& engine, const std::string& key) {
  bool missingMeansOn = key == kReducedMotion ? engine.systemReducedMotion() : true;
  // The table's false for kReducedMotion is passed over, which keeps the system's wish.
  for (const Switch& s : kSwitches)
    if (key == s.key && key != kReducedMotion) missingMeansOn = s.missingMeansOn;
  if (!missingMeansOn) return engine.store().get(key) != 0;  // a missing key reads 0
  // A plain get can't tell a missing key from a stored 0, so a default of on needs this lookup.
  auto values = engine.store().all();
  auto it = values.find(key);
  return it == values.end() ? missingMeansOn : it->second != 0;
}

void set(Store& store, const std::string& key, bool on) {
  store.set(key, on ? 1 : 0);
}

void apply(EngineView& engine) {
  engine.audio().setMusicOn(isOn(engine, kMusic));
  engine.audio().setSoundsOn(isOn(engine, kSound));
  engine.setTapToDrag(isOn(engine, kAssistTap));
  engine.setReducedMotion(isOn(engine, kReducedMotion));
}

void vibrate(EngineView& engine, int milliseconds) {
  if (isOn(engine, kVibration)) engine.vibrate(milliseconds);
}

std::string clockClearKey(int floor) {
  return std::string(kAssistClock) + (floor < 10 ? "0" : "") + std::to_string(floor);
}

float clockSpeed(const EngineView& engine) {
  return isOn(engine, kAssistClock) ? kSlowerClock : 1.0f;
}

}  // namespace gu::player_settings
