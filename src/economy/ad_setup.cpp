/*
 * Checks the advertising settings' values and gives the engine two advert clients backed by one
 * shared OfflineAds. The installer reads fill and timing from the settings, builds the look from
 * art paths and translated strings, and swaps in each working client only when its identifiers are
 * all present. A language hook rebuilds the look later, because the strings are copied into it
 * when it is built.
 */
#include "economy/ad_setup.h"

#include <initializer_list>

#include "platform/ads/ad_ids.h"
#include "platform/ads/offline_ads.h"
#include "platform/engine/engine.h"

namespace gu::ads {

std::string checkApiKey(const Json& v) {
  return isApiKey(v.get<std::string>()) ? "" : "an API key is 40 lower-case hexadecimal characters";
}

std::string checkSpotId(const Json& v) {
  return isSpotId(v.get<std::string>()) ? "" : "a spot identifier is six decimal digits";
}

// Accepts character codes 33 to 126 only. Bytes above 127 fail whether char is signed or not:
// negative values fail the first comparison, large ones the second.
std::string checkAdIdentifier(const Json& v) {
  const std::string s = v.get<std::string>();
  bool ok = !s.empty() && s.size() <= 100;
  for (char c : s) ok = ok && c > ' ' && c < 127;
  return ok ? "" : "an advert identifier is 1 to 100 printable characters without spaces";
}

namespace {

const char* const kArt = "sprites/economy/ads/";

HouseAd houseAd(const Engine& e, const std::string& name) {
  std::string art = std::string(kArt) + name;
  return {art + "_banner.svg", art + "_picture.svg", e.strings().get("ad_" + name + "_headline"),
          e.strings().get("ad_" + name + "_tagline")};
}

OfflineAdLook look(const Engine& e) {
  OfflineAdLook l;
  std::string art = kArt;
  l.backdrop = art + "backdrop.svg";
  l.badge = art + "badge.svg";
  l.closeButton = "sprites/ui/btn_close.svg";
  l.skipButton = art + "skip.svg";
  l.barTrack = art + "bar_track.svg";
  l.barFill = art + "bar_fill.svg";
  l.advertWord = e.strings().get("ad_advert");
  l.skipWord = e.strings().get("ad_skip");
  l.rewardIn = e.strings().get("ad_reward_in");
  l.rewardEarned = e.strings().get("ad_reward_earned");
  for (const char* name : {"bananas", "tunes", "cardigans"}) l.houseAds.push_back(houseAd(e, name));
  return l;
}

// Whether the settings give every identifier a client needs; else one log line (naming the
// setting, never a value).
bool identified(Engine& engine, const char* client, std::initializer_list<const char*> keys) {
  // Stops at the first empty setting, so the order of the caller's list decides which one the log
  // names.
  for (const char* key : keys) {
    if (!engine.settings().string(key).empty()) continue;
    engine.log().write(std::string("ads: no ") + key + " in the settings; the " + client +
                       " advert client is off");
    return false;
  }
  return true;
}

}  // namespace

void installOfflineAds(Engine& engine) {
  const Settings& s = engine.settings();
  OfflineAdConfig config;
  config.fillFirst = s.flag("ads_offline_fill_first");
  config.fillSecond = s.flag("ads_offline_fill_second");
  config.loadDelay = float(s.number("ads_offline_load_delay"));
  config.videoLength = float(s.number("ads_offline_video_length"));
  auto ads = std::make_shared<OfflineAds>(config, look(engine));
  // Both start as the clients that do nothing, so the engine is given an object for each even when
  // identifiers are missing.
  std::unique_ptr<FirstAdClient> first = std::make_unique<NoFirstAdClient>();
  std::unique_ptr<SecondAdClient> second = std::make_unique<NoSecondAdClient>();
  if (identified(engine, "first",
                 {kFirstAppId, kFirstBannerUnit, kFirstInterstitialUnit, kFirstRewardedUnit}))
    first = ads->makeFirstClient();
  if (identified(engine, "second",
                 {kSecondGameoverKey, kSecondGameoverSpot, kSecondCoinKey, kSecondCoinSpot}))
    second = ads->makeSecondClient();
  engine.setAdClients(std::move(first), std::move(second), ads);
  // The hook holds a weak pointer, so it does not keep the adverts alive; once they are gone a
  // language change does nothing here.
  std::weak_ptr<OfflineAds> relabelled = ads;
  engine.setLanguageHook([&engine, relabelled] {
    if (auto shown = relabelled.lock()) shown->setLook(look(engine));
  });
}

}  // namespace gu::ads
