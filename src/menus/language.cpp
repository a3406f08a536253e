/*
 * Decides which string table a start uses and lets a button swap it. A valid stored choice wins
 * over the system tag, and the button writes the same store key that startLanguage reads.
 */
#include "menus/language.h"

#include "platform/core/engine.h"

namespace gu {

Language systemLanguage(const std::string& tag) {
  // "ja" on its own or before a territory, encoding or modifier; not "jv" or "jam".
  if (tag.compare(0, 2, "ja") != 0) return kEnglish;
  // Leaves at least three characters for tag[2] below.
  if (tag.size() == 2) return kJapanese;
  char next = tag[2];
  return next == '_' || next == '-' || next == '.' || next == '@' ? kJapanese : kEnglish;
}

Language startLanguage(const Store& store, const std::string& systemTag) {
  auto values = store.all();
  auto chosen = values.find(saved::kLanguage);
  // A stored number other than 0 or 1 is ignored like a missing one.
  if (chosen != values.end() && (chosen->second == kEnglish || chosen->second == kJapanese))
    return Language(chosen->second);
  return systemLanguage(systemTag);
}

void Language_Btn::Language_Touch() {
  click_sound.play();
  Language next = engine().strings().language() == size_t(kJapanese) ? kEnglish : kJapanese;
  engine().setLanguage(size_t(next));
  engine().store().set(saved::kLanguage, next);
}

}  // namespace gu
