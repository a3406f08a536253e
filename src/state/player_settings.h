#pragma once
// The player's own settings, kept in the store beside the progress: music and sounds on or off,
// and (where the device can) short vibrations. 1 is on, 0 off; a key never written is on.
#include <string>

#include "platform/core/engine.h"

namespace gu::player_settings {

inline constexpr const char* kMusic = "Music";
inline constexpr const char* kSound = "Sound";
inline constexpr const char* kVibration = "Vibration";

bool isOn(const Store& store, const std::string& key);
void set(Store& store, const std::string& key, bool on);
// Applies the stored choices to the engine (at every start, and at once when one changes).
void apply(Engine& engine);
// A short vibration for a purchase, a hit or a fail, when the player allows it.
void vibrate(Engine& engine, int milliseconds);

}  // namespace gu::player_settings
