#include <dirent.h>

#include <algorithm>

#include "game.h"
#include "platform/assets/load_error.h"
#include "sandbox/sandbox.h"
#include "state/inisial.h"
#include "state/statics.h"

namespace gu::game {

void registerComponents(ComponentRegistry& r) {
  r.add<Inisial>("Inisial");
  sandbox::registerComponents(r);
}

const ComponentRegistry& registry() {
  static const ComponentRegistry instance = [] {
    ComponentRegistry r;
    registerComponents(r);
    return r;
  }();
  return instance;
}

std::vector<SettingSpec> settingSpecs() {
  auto volume = [](const Json& v) -> std::string {
    double x = v.get<double>();
    return x < 0 || x > 1 ? "a volume is between 0 and 1" : "";
  };
  auto https = [](const Json& v) -> std::string {
    return v.get<std::string>().rfind("https://", 0) == 0
               ? ""
               : "the store page must be an https:// address";
  };
  return {
      {"store_url", "https://goingup.example/store", https, false},
      {"master_volume", 0.8, volume, false},
      {"music_volume", 0.7, volume, false},
      {"mute", false, nullptr, false},
      {"language", "en", nullptr, false},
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
  auto specs = settingSpecs();
  s.settings = s.assets.exists("settings/game.json")
                   ? Settings::load(s.assets, "settings/game.json", specs)
                   : Settings(specs);
  std::string texts = "texts/" + s.settings.string("language") + ".json";
  if (!AssetRoot::isSafe(texts))
    throw LoadError("assets/settings/game.json", "/language", "not a language name");
  if (s.assets.exists(texts)) s.strings = Strings::load(s.assets, texts);
  return std::make_unique<Engine>(std::move(s));
}

std::string firstScene(const Engine& engine) {
  return engine.assets().exists("scenes/title.json") ? "title" : "sandbox";
}

std::vector<std::string> sceneNames(const AssetRoot& assets) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(assets.diskPath("scenes").c_str())) {
    while (dirent* e = readdir(dir)) {
      std::string f = e->d_name;
      if (f.size() > 5 && f.compare(f.size() - 5, 5, ".json") == 0)
        names.push_back(f.substr(0, f.size() - 5));
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace gu::game
