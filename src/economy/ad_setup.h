#pragma once
// The advertising settings' checks, and the offline clients the game runs with: their fill and
// timing from the settings, their art and words from the game's assets.
#include <string>

#include "platform/assets/json_object.h"

namespace gu {

class Engine;

namespace ads {

// The settings that identify the game to each client.
inline constexpr const char* kFirstAppId = "ads_first_app_id";
inline constexpr const char* kFirstBannerUnit = "ads_first_banner_unit";
inline constexpr const char* kFirstInterstitialUnit = "ads_first_interstitial_unit";
inline constexpr const char* kFirstRewardedUnit = "ads_first_rewarded_unit";
inline constexpr const char* kSecondGameoverKey = "ads_second_gameover_key";
inline constexpr const char* kSecondGameoverSpot = "ads_second_gameover_spot";
inline constexpr const char* kSecondCoinKey = "ads_second_coin_key";
inline constexpr const char* kSecondCoinSpot = "ads_second_coin_spot";

// Checks for SettingSpec: "" when the value is acceptable, else what is wrong. None of them
// quotes the value, so a key never reaches a message.
std::string checkApiKey(const Json& value);
std::string checkSpotId(const Json& value);
std::string checkAdIdentifier(const Json& value);  // the first client's identifiers
// Seconds an offline load takes, and an offline video lasts.
inline constexpr NumberRange kLoadDelay{0, 30};
inline constexpr NumberRange kVideoLength{1, 60};

// Gives the engine the offline clients, in the picked language, and keeps their words in the
// language the engine picks later. A client whose identifiers the settings lack is off (it never
// has an advert), said in one log line naming the first missing setting.
void installOfflineAds(Engine& engine);

}  // namespace ads
}  // namespace gu
