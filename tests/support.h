#pragma once
// Test support: a throwaway assets folder written from strings, and an engine on it with a
// registry of probe components.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "app/temp_dir.h"
#include "platform/engine/engine.h"
#include "platform/scene/registry.h"

namespace gu::test {

class TempAssets {
 public:
  TempAssets() { root_ = dir_.create("goingup-assets"); }
  // Writes assets/<rel>, creating folders.
  TempAssets& file(const std::string& rel, const std::string& text) {
    std::string path = root_;
    size_t start = 0;
    while (true) {
      size_t slash = rel.find('/', start);
      if (slash == std::string::npos) break;
      path = root_ + "/" + rel.substr(0, slash);
      ::mkdir(path.c_str(), 0755);
      dirs_.push_back(path);
      start = slash + 1;
    }
    std::ofstream(root_ + "/" + rel) << text;
    files_.push_back(root_ + "/" + rel);
    return *this;
  }
  const std::string& root() const { return root_; }
  // The game's own settings (its advert identifiers among them): without them both advert
  // clients are off.
  TempAssets& gameSettings() {
    std::ifstream in(std::string(GOINGUP_SOURCE_DIR) + "/assets/settings/game.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return file("settings/game.json", text);
  }
  ~TempAssets() {
    for (auto& f : files_) std::remove(f.c_str());
    for (auto it = dirs_.rbegin(); it != dirs_.rend(); ++it) ::rmdir(it->c_str());
  }

 private:
  TempDir dir_;
  std::string root_;
  std::vector<std::string> files_, dirs_;
};

inline const char* kSquareSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">)"
    R"(<rect width="128" height="128" fill="#ff6f61"/></svg>)";

// An engine over a TempAssets folder with the given registry.
struct TestEngine {
  MemoryStore store;
  Log log;
  std::unique_ptr<Engine> engine;
  TestEngine(const TempAssets& assets, const ComponentRegistry& registry) {
    EngineServices s;
    s.assets = AssetRoot(assets.root());
    s.registry = &registry;
    s.store = &store;
    s.log = &log;
    engine = std::make_unique<Engine>(std::move(s));
  }
  void step(int frames = 1, PointerInput input = {}) {
    for (int i = 0; i < frames; ++i) engine->step(1.0f / 60, input);
  }
  void stepAt(Vec2 at, bool held, bool down, bool up) {
    PointerInput p;
    p.position = at;
    p.held = held;
    p.wentDown = down;
    p.wentUp = up;
    engine->step(1.0f / 60, p);
  }
};

}  // namespace gu::test

#include "state/inisial.h"

namespace gu::test {

// The fourteen fields every way out of a stage must clear, written out here on their own so a
// field dropped from the game's reset is caught.
inline std::vector<int*> stageResetFieldsToCheck() {
  using I = Inisial;
  return {&I::popup_lock,
          &I::game_over,
          &I::game_goal,
          &I::item01_interval,
          &I::item02_interval,
          &I::item03_interval,
          &I::help_disp,
          &I::stage04_flg,
          &I::stage06_camera_direct,
          &I::stage06_bba_eatnum,
          &I::stage10_catch_flg,
          &I::poke_flg,
          &I::ito_flg,
          &I::size_flg};
}

}  // namespace gu::test
