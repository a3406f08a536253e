// A scene file: built with the game's components against the real assets.
#include "fuzz_support.h"
#include "game.h"
#include "platform/assets/load_error.h"

namespace {

struct Target {
  gu::fuzz::FuzzAssets assets{{"scenes"}};
  gu::MemoryStore store;
  gu::Log log;
  std::unique_ptr<gu::Engine> engine = gu::game::makeEngine({assets.root(), &store, &log});
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Target t;
  t.assets.write("scenes/fuzz.json", data, size);
  try {
    t.engine->checkScene("fuzz");
  } catch (const gu::LoadError&) {
  }
  return 0;
}
