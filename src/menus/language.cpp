/*
 * Chooses the language at start, switches it on a press and describes the page in it. The button
 * changes the engine's language and stores the choice, which startLanguage prefers to the system's
 * tag at the next start. The page functions read the engine's current language and scene on each
 * call.
 */
#include "menus/language.h"

#include <cctype>

#include "platform/scene/engine_view.h"
#include "platform/services/strings.h"

namespace gu {

Language systemLanguage(const std::string& tag) {
  // "ja" on its own or before a territory, encoding or modifier; not "jv" or "jam".
  if (tag.compare(0, 2, "ja") != 0) return kEnglish;
  // Must come before the look at the third character: a bare "ja" has none and would end up as
  // English.
  if (tag.size() == 2) return kJapanese;
  char next = tag[2];
  return next == '_' || next == '-' || next == '.' || next == '@' ? kJapanese : kEnglish;
}

Language startLanguage(const Store& store, const std::string& systemTag) {
  auto values = store.all();
  auto chosen = values.find(saved::kLanguage);
  // A stored value other than the two languages, such as 2, counts as no choice.
  if (chosen != values.end() && (chosen->second == kEnglish || chosen->second == kJapanese))
    return Language(chosen->second);
  return systemLanguage(systemTag);
}

std::string pageLanguage(const EngineView& engine) {
  size_t shown = engine.strings().language();
  // A language index beyond the tables falls back to English.
  return shown < kLanguageTables.size() ? kLanguageTables[shown] : kLanguageTables[kEnglish];
}

std::string pageCaption(const EngineView& engine) {
  std::string scene = engine.sceneName();
  const Strings& strings = engine.strings();
  // "stage01".."stage20" share one caption with the floor's number in it.
  if (scene.size() == 7 && scene.compare(0, 5, "stage") == 0 &&
      std::isdigit(static_cast<unsigned char>(scene[5])) &&
      std::isdigit(static_cast<unsigned char>(scene[6]))) {
    std::string caption = strings.get("page_scene_stage");
    // Going through a number drops the leading zero: "stage05" gives "05", then 5, then "5".
    std::string floor = std::to_string(std::stoi(scene.substr(5)));
    size_t at = caption.find("{floor}");
    if (at != std::string::npos) caption.replace(at, 7, floor);
    return caption;
  }
  std::string key = "page_scene_" + scene;
  return strings.has(key) ? strings.get(key) : strings.get("page_scene_other");
}

void Language_Btn::Language_Touch() {
  click_sound.play();
  Language next = engine().strings().language() == size_t(kJapanese) ? kEnglish : kJapanese;
  engine().setLanguage(size_t(next));
  engine().store().set(saved::kLanguage, next);
}

}  // namespace gu
