#pragma once
// The string tables: every player-facing text by key, one table per language (from
// assets/texts/<language>.json and assets/texts/<language>/*.json), one of them picked.
#include <map>
#include <string>
#include <vector>

namespace gu {

class AssetRoot;

class Strings {
 public:
  using Table = std::map<std::string, std::string>;

  Strings() = default;
  // One file as a table of its own. Throws LoadError for a file that is not an object of
  // key: text.
  static Strings load(const AssetRoot& assets, const std::string& rel);
  // A language's table: texts/<language>.json and every .json file in texts/<language>/
  // (one per part of the game); a key defined twice is an error.
  static Strings loadLanguage(const AssetRoot& assets, const std::string& language);
  // Every language named, in that order; the first is the base a missing translation falls
  // back to. The first is picked.
  static Strings loadLanguages(const AssetRoot& assets, const std::vector<std::string>& languages);

  size_t languageCount() const { return languages_.size(); }
  const std::string& languageName(size_t language) const { return languages_.at(language).name; }
  const Table& table(size_t language) const { return languages_.at(language).table; }
  size_t language() const { return picked_; }
  // Texts come from this language from now on; an index past the last is ignored.
  void pickLanguage(size_t language) {
    if (language < languages_.size()) picked_ = language;
  }

  // Whether the base language has the key: what a scene may name.
  bool has(const std::string& key) const { return languages_.front().table.count(key) != 0; }
  // The text for a key in the picked language; the base language's where the picked one lacks
  // it, and the key itself where both do, so a gap shows instead of crashing.
  const std::string& get(const std::string& key) const;
  // Sets a text of the picked language.
  void set(const std::string& key, std::string text) {
    languages_[picked_].table[key] = std::move(text);
  }

 private:
  struct Language {
    std::string name;
    Table table;
  };
  std::vector<Language> languages_{Language{}};
  size_t picked_ = 0;
};

// The text with its "{n}" standing for the number ("Reward in {n}" -> "Reward in 5").
std::string withNumber(const std::string& pattern, int n);

}  // namespace gu
