// A string table file.
#include "fuzz_support.h"
#include "platform/assets/asset_root.h"
#include "platform/assets/load_error.h"
#include "platform/services/strings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Static, so the folder is set up once per process, and each input replaces the same
  // texts/fuzz.json before it is loaded.
  static gu::fuzz::FuzzAssets assets({"texts"});
  assets.write("texts/fuzz.json", data, size);
  try {
    gu::Strings::load(gu::AssetRoot(assets.root()), "texts/fuzz.json");
  } catch (const gu::LoadError&) {
  }
  return 0;
}
