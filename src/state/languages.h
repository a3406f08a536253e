#pragma once
// The game's two languages, as the store keeps the player's choice ("Language": 0 English,
// 1 Japanese) and as the engine's strings hold their tables.
#include <array>

namespace gu {

namespace saved {
inline const char* const kLanguage = "Language";
}  // namespace saved

// The store's values, which are also the places of the string tables in the engine's strings.
enum Language : int { kEnglish = 0, kJapanese = 1 };
// The string tables (assets/texts/<name>), in that order; English is the base a missing
// translation falls back to.
inline const std::array<const char*, 2> kLanguageTables = {"en", "ja"};

}  // namespace gu
