#include <dirent.h>

#include <algorithm>

#include "economy/ad_setup.h"
#include "economy/economy.h"
#include "game.h"
#include "menus/language.h"
#include "menus/menus.h"
#include "sandbox/sandbox.h"
#include "stage/families.h"
#include "stages/stages.h"
#include "state/floors.h"
#include "state/inisial.h"
#include "state/player_settings.h"
#include "state/statics.h"

namespace gu::game {

namespace {
constexpr float kSceneFade = 0.2f;  // seconds a new scene fades in over the last one
}  // namespace

void registerComponents(ComponentRegistry& r) {
  r.add<Inisial>("Inisial");
  registerFrameComponents(r);
  registerStageComponents(r);
  registerMenuComponents(r);
  registerEconomyComponents(r);
  sandbox::registerComponents(r);
}

const ComponentRegistry& registry() {
  // Built on the first call and then shared. makeEngine() passes its address to the engine, which
  // stays valid because the static lives until the program ends.
  static const ComponentRegistry instance = [] {
    ComponentRegistry r;
    registerComponents(r);
    return r;
  }();
  return instance;
}

std::vector<SettingSpec> settingSpecs() {
  constexpr NumberRange kVolume{0, 1};
  auto https = [](const Json& v) -> std::string {
    return v.get<std::string>().rfind("https://", 0) == 0
               ? ""
               : "expected an https:// address, got " + describeJson(v);
  };
  return {
      // How many floors the game has: its scenes "stage01" up to the last one.
      {"floors", kStandardFloors, nullptr, false, NumberRange{1, kMostFloors}},
      {"store_url", "https://goingup.example/store", https, false},
      {"master_volume", 0.8, nullptr, false, kVolume},
      {"music_volume", 0.7, nullptr, false, kVolume},
      {"mute", false, nullptr, false},
      // Advertising: identifiers of the two clients, from the settings file only (none is built
      // into the program): a client missing one is off. The API keys are secrets: no message and
      // no log line shows them.
      {ads::kFirstAppId, "", ads::checkAdIdentifier, false},
      {ads::kFirstBannerUnit, "", ads::checkAdIdentifier, false},
      {ads::kFirstInterstitialUnit, "", ads::checkAdIdentifier, false},
      {ads::kFirstRewardedUnit, "", ads::checkAdIdentifier, false},
      {ads::kSecondGameoverKey, "", ads::checkApiKey, true},
      {ads::kSecondGameoverSpot, "", ads::checkSpotId, false},
      {ads::kSecondCoinKey, "", ads::checkApiKey, true},
      {ads::kSecondCoinSpot, "", ads::checkSpotId, false},
      // The offline clients: whether their loads succeed, and how long things take.
      {"ads_offline_fill_first", true, nullptr, false},
      {"ads_offline_fill_second", true, nullptr, false},
      {"ads_offline_load_delay", 1.0, nullptr, false, ads::kLoadDelay},
      {"ads_offline_video_length", 5.0, nullptr, false, ads::kVideoLength},
  };
}

void programStart() {
  Inisial::programStart();
  Statics::resetAll();
}

Json statics() {
  return Statics::toJson();
}

std::unique_ptr<Engine> makeEngine(const Options& options) {
  EngineServices s;
  s.assets = AssetRoot(options.assetsDir);
  s.registry = &registry();
  s.store = options.store;
  s.log = options.log;
  s.strictContent = options.strictContent;
  auto specs = settingSpecs();
  s.settings = s.assets.exists("settings/game.json")
                   ? Settings::load(s.assets, "settings/game.json", specs)
                   : Settings(specs);
  s.strings = Strings::loadLanguages(
      s.assets, std::vector<std::string>(kLanguageTables.begin(), kLanguageTables.end()));
  setFloorCount(int(s.settings.number("floors")));
  auto engine = std::make_unique<Engine>(std::move(s));
  ads::installOfflineAds(*engine);
  engine->setSceneFade("sprites/ui/fade.svg", kSceneFade);
  // The player's choices hold from every scene's start, wherever the store was written.
  Engine* e = engine.get();
  engine->setSceneHook([e](Scene&) { player_settings::apply(*e); });
  return engine;
}

void pickStartLanguage(Engine& engine, const std::string& systemTag) {
  engine.setLanguage(size_t(startLanguage(engine.store(), systemTag)));
}

std::string firstScene(const Engine& engine) {
  return engine.assets().exists("scenes/title.json") ? "title" : "sandbox";
}

std::vector<std::string> sceneNames(const AssetRoot& assets) {
  std::vector<std::string> names;
  // A folder that cannot be opened gives an empty list, not an error.
  if (DIR* dir = opendir(assets.diskPath("scenes").c_str())) {
    while (dirent* e = readdir(dir)) {
      std::string f = e->d_name;
      // "title.json" becomes "title"; the size test leaves out a file named just ".json", which
      // would give an empty name.
      if (f.size() > 5 && f.compare(f.size() - 5, 5, ".json") == 0)
        names.push_back(f.substr(0, f.size() - 5));
    }
    closedir(dir);
  }
  // readdir() promises no order, so sorting makes the list the same on every system.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace gu::game
