/*
 * Reads and writes the player's switches in the store and passes them on to the engine's audio and
 * vibration.
 */
#include "state/player_settings.h"

namespace gu::player_settings {

// A missing key counts as on, and so does any value other than 0.
bool isOn(const Store& store, const std::string& key) {
  auto values = store.all();
  auto it = values.find(key);
  return it == values.end() || it->second != 0;
}

void set(Store& store, const std::string& key, bool on) {
  store.set(key, on ? 1 : 0);
}

void apply(Engine& engine) {
  engine.audio().setMusicOn(isOn(engine.store(), kMusic));
  engine.audio().setSoundsOn(isOn(engine.store(), kSound));
}

void vibrate(Engine& engine, int milliseconds) {
  if (isOn(engine.store(), kVibration)) engine.vibrate(milliseconds);
}

}  // namespace gu::player_settings
