// The save file, read by the desktop store the way the game starts: whatever the bytes, the store
// starts (from the file, the backup or nothing), says so in one line of valid UTF-8, and a save
// afterwards works.
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "backends/web/store_mirror.h"
#include "platform/assets/json_file.h"
#include "platform/assets/load_error.h"
#include "platform/services/store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  static const std::string dir = [] {
    std::string pattern = fs::temp_directory_path().string() + "/goingup-fuzz-store-XXXXXX";
    if (!::mkdtemp(pattern.data())) abort();
    return pattern;
  }();
  std::string text(reinterpret_cast<const char*>(data), size);
  for (const auto& entry : fs::directory_iterator(dir)) fs::remove(entry.path());
  std::ofstream(dir + "/progress.json", std::ios::binary) << text;
  {
    gu::Log log;
    gu::FileStore store(dir, log);
    if (log.lines().size() > 1) __builtin_trap();
    for (const std::string& line : log.lines())
      if (!gu::isValidUtf8(line)) __builtin_trap();
    store.setMany({{"Stage", 2}, {"Money", 100}});
    if (!store.saved()) __builtin_trap();
  }
  // The browser's copy is read with the same checks: both agree on every text.
  bool desktop = true;
  try {
    gu::parseProgress(text, "progress.json");
  } catch (const gu::LoadError&) {
    desktop = false;
  }
  if (gu::web::StoreMirror::decode(text).has_value() != desktop) __builtin_trap();
  return 0;
}
