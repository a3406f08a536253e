#pragma once
// The advertising settings' checks, and the offline clients the game runs with: their fill and
// timing from the settings, their art and words from the game's assets.
#include <string>

#include "platform/assets/json_file.h"

namespace gu {

class Engine;

namespace ads {

// Checks for SettingSpec: "" when the value is acceptable, else what is wrong. None of them
// quotes the value, so a key never reaches a message.
std::string checkApiKey(const Json& value);
std::string checkSpotId(const Json& value);
std::string checkAdIdentifier(const Json& value);  // the first client's identifiers
std::string checkLoadDelay(const Json& value);
std::string checkVideoLength(const Json& value);

// Gives the engine the offline clients, in the picked language, and keeps their words in the
// language the engine picks later.
void installOfflineAds(Engine& engine);

}  // namespace ads
}  // namespace gu
