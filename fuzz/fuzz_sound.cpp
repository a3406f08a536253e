// A sound recipe, rendered.
#include "fuzz_support.h"
#include "platform/assets/load_error.h"
#include "platform/audio/synth.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static gu::fuzz::FuzzAssets assets({"sounds"});
  assets.write("sounds/fuzz.json", data, size);
  gu::AssetRoot root(assets.root());
  try {
    gu::SoundBank(root).get("sounds/fuzz.json");
  } catch (const gu::LoadError&) {
  }
  return 0;
}
