#pragma once
// The player's own settings, kept in the store beside the progress: music and sounds on or off,
// (where the device can) short vibrations, and the assists that make the game easier to play:
// a slower clock, tap-to-place instead of dragging, holding instead of rapid tapping, and less
// motion. 1 is on, 0 off; a key never written is on for the first three and off for the assists,
// so a new player gets the game as it is meant to be played, except that less motion follows the
// system's wish (the page's prefers-reduced-motion) until the player chooses.
#include <string>

#include "platform/scene/engine_view.h"

namespace gu::player_settings {

inline constexpr const char* kMusic = "Music";
inline constexpr const char* kSound = "Sound";
inline constexpr const char* kVibration = "Vibration";
inline constexpr const char* kAssistClock = "Assist_Clock";
inline constexpr const char* kAssistTap = "Assist_Tap";
inline constexpr const char* kAssistHold = "Assist_Hold";
inline constexpr const char* kReducedMotion = "Reduced_Motion";

// Every switch, with its toggle's type name ("Slower_Toggle", ...) and what a missing key means.
struct Switch {
  const char* key;
  const char* toggle;
  bool missingMeansOn;
};
inline constexpr Switch kSwitches[] = {
    {kMusic, "Music_Toggle", true},          {kSound, "Sound_Toggle", true},
    {kVibration, "Vibration_Toggle", true},  {kAssistClock, "Slower_Toggle", false},
    {kAssistTap, "TapPlace_Toggle", false},  {kAssistHold, "HoldTap_Toggle", false},
    {kReducedMotion, "Motion_Toggle", false}};

// The countdown's speed under the slower clock.
inline constexpr float kSlowerClock = 0.5f;
// Per floor, whether its last clear was with the slower clock ("Assist_Clock01".."Assist_Clock20",
// 1 yes, 0 or missing no): the select screen marks it with a small clock.
std::string clockClearKey(int floor);

bool isOn(const EngineView& engine, const std::string& key);
void set(Store& store, const std::string& key, bool on);
// Applies the stored choices to the engine (at every start, and at once when one changes).
void apply(EngineView& engine);
// A short vibration for a purchase, a hit or a fail, when the player allows it.
void vibrate(EngineView& engine, int milliseconds);
// How fast the countdown runs: 1, or kSlowerClock under the slower clock.
float clockSpeed(const EngineView& engine);

}  // namespace gu::player_settings
