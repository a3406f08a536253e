#pragma once
// Putting the game together: its components, its settings, its program state, on an engine.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace gu::game {

void registerComponents(ComponentRegistry& registry);
const ComponentRegistry& registry();

// The settings the game knows, with their defaults and checks.
std::vector<SettingSpec> settingSpecs();

// Resets the global record and the class-wide fields of single scripts to their values at
// program start (a new program run; tests call it between cases).
void programStart();

// Class-wide fields of single scripts, by class: {"Koronda_Btn": {"koronda_flg": 0}, ...}.
Json statics();

struct Options {
  std::string assetsDir = "assets";
  Store* store = nullptr;
  Log* log = nullptr;
  bool strictContent = true;  // see EngineServices::strictContent
};

// An engine with the game's registry, settings (assets/settings/game.json) and string tables
// (assets/texts/en and ja), in English. Throws LoadError for a broken settings file or table.
std::unique_ptr<Engine> makeEngine(const Options& options);

// Picks the language a start shows: the player's choice in the store, else the system's
// language tag ("ja_JP.UTF-8", "ja-JP"; empty for none: English).
void pickStartLanguage(Engine& engine, const std::string& systemTag);

// The scene the program starts on: "title" once it exists, else the sandbox.
std::string firstScene(const Engine& engine);

// Every scene file under assets/scenes, by name.
std::vector<std::string> sceneNames(const AssetRoot& assets);

}  // namespace gu::game
