// An animation controller file.
#include "fuzz_support.h"
#include "platform/anim/anim_loading.h"
#include "platform/assets/asset_root.h"
#include "platform/assets/load_error.h"

// A LoadError is how the loader refuses a bad file, so it passes; any other exception leaves this
// function and fails the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static gu::fuzz::FuzzAssets assets({"anims"});
  assets.write("anims/fuzz.json", data, size);
  try {
    gu::loadAnimController(gu::AssetRoot(assets.root()), "anims/fuzz.json");
  } catch (const gu::LoadError&) {
  }
  return 0;
}
