// The settings file, with the game's declared settings. Besides not crashing, a message must
// never show a secret's value. The oracle: where a message contains what the file gives as a
// secret's value, the same file with that value blanked out (same length) is loaded again; if
// the value then leaves the message, it came from the secret (and not from the message's own
// words, which a fuzzer soon learns to copy into the value).
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "game.h"
#include "platform/assets/load_error.h"
#include "platform/services/settings.h"

namespace {

struct Span {
  size_t at, length;
};

// The text after `"name"`, a colon and an opening quote, up to the closing quote or the end:
// what the file gives as that secret's value, well formed or not.
std::vector<Span> secretValues(const std::string& text, const std::vector<gu::SettingSpec>& specs) {
  std::vector<Span> values;
  for (const gu::SettingSpec& setting : specs) {
    if (!setting.secret) continue;
    std::string name = "\"" + setting.key + "\"";
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
      size_t i = text.find_first_not_of(" \t\r\n", at + name.size());
      if (i == std::string::npos || text[i] != ':') continue;
      i = text.find_first_not_of(" \t\r\n", i + 1);
      if (i == std::string::npos || text[i] != '"') continue;
      size_t end = text.find('"', i + 1);
      values.push_back({i + 1, (end == std::string::npos ? text.size() : end) - i - 1});
    }
  }
  return values;
}

struct Target {
  gu::fuzz::FuzzAssets assets{{"settings"}};
  std::vector<gu::SettingSpec> specs = gu::game::settingSpecs();

  // The message of loading `text`, or "" when it loads.
  std::string load(const std::string& text) {
    assets.write("settings/game.json", reinterpret_cast<const uint8_t*>(text.data()), text.size());
    try {
      gu::Settings::load(gu::AssetRoot(assets.root()), "settings/game.json", specs);
    } catch (const gu::LoadError& e) {
      return e.what();
    }
    return "";
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Target t;
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string message = t.load(text);
  if (message.empty()) return 0;
  // Short values could match anything; a key is long.
  for (const Span& v : secretValues(text, t.specs)) {
    std::string value = text.substr(v.at, v.length);
    if (value.size() < 6 || message.find(value) == std::string::npos) continue;
    std::string blanked = text;
    blanked.replace(v.at, v.length, std::string(v.length, 'Q'));
    if (t.load(blanked).find(value) == std::string::npos) __builtin_trap();
  }
  return 0;
}
