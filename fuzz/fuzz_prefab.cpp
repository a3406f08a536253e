// A prefab file, included by a scene beside the real prefabs.
#include <string>

#include "fuzz_support.h"
#include "game.h"
#include "platform/assets/load_error.h"

namespace {

// Keeps one engine and one fixed scene for the whole run; the scene's only object names
// prefabs/fuzz.json, so checking it pulls in whatever prefab was written last. The engine is
// declared after the store and log whose addresses it is given, so it is destroyed before them.
struct Target {
  gu::fuzz::FuzzAssets assets{{"scenes", "prefabs"}};
  gu::MemoryStore store;
  gu::Log log;
  std::unique_ptr<gu::Engine> engine;
  Target() {
    std::string scene = R"({"objects": [{"prefab": "prefabs/fuzz.json"}]})";
    assets.write("scenes/fuzz_prefab.json", reinterpret_cast<const uint8_t*>(scene.data()),
                 scene.size());
    engine = gu::game::makeEngine({assets.root(), &store, &log});
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Target t;
  t.assets.write("prefabs/fuzz.json", data, size);
  try {
    t.engine->checkScene("fuzz_prefab");
  } catch (const gu::LoadError&) {
  }
  return 0;
}
