// The save file, read by the desktop store the way the game starts: whatever the bytes, the store
// starts (from the file, the backup or nothing), says so in one line of valid UTF-8, and a save
// afterwards works. The same bytes as the browser's kept text, across the page's boundary, are
// read as the desktop reads their file.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>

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
  // The browser's reader applies the same checks to the same bytes.
  bool desktop = true;
  try {
    gu::parseProgress(text, "progress.json");
  } catch (const gu::LoadError&) {
    desktop = false;
  }
  if (gu::web::StoreMirror::decode(text).has_value() != desktop) __builtin_trap();
  // The browser's copy crosses into the game as UTF-16 code units: the same bytes read as units
  // (pairs of them, low byte first) are any text a page may hold, NULs and lone surrogates
  // included. Loading it gives what the desktop store gives for a file of its UTF-8 (nothing
  // half-read, at most one line), and a refused copy is set aside as it was kept.
  std::u16string units(size / 2, u'\0');
  for (size_t i = 0; i < units.size(); ++i)
    units[i] = char16_t(data[2 * i] | (data[2 * i + 1] << 8));
  std::optional<std::u16string> kept = units, aside;
  gu::web::StorageSlot slot{[&] { return kept; }, [](const std::string&) { return true; },
                            [&] { aside = kept, kept.reset(); }};
  gu::Log webLog;
  gu::MemoryStore webStore;
  gu::web::StoreMirror(slot).load(webStore, webLog);
  if (webLog.lines().size() > 1) __builtin_trap();
  for (const std::string& line : webLog.lines())
    if (!gu::isValidUtf8(line)) __builtin_trap();
  bool read = webLog.lines().empty();
  if (read == aside.has_value() || (aside && *aside != units)) __builtin_trap();
  std::optional<std::string> bytes = gu::web::StoreMirror::utf8(units);
  if (!bytes) {
    if (read) __builtin_trap();  // a lone surrogate is never text
    return 0;
  }
  for (const auto& entry : fs::directory_iterator(dir)) fs::remove(entry.path());
  std::ofstream(dir + "/progress.json", std::ios::binary) << *bytes;
  gu::Log log;
  gu::FileStore store(dir, log);
  if (store.all() != webStore.all()) __builtin_trap();
  return 0;
}
