#pragma once
// The string table: every player-facing text by key, from assets/texts/<language>.json.
#include <map>
#include <string>

#include "platform/assets/asset_root.h"

namespace gu {

class Strings {
 public:
  Strings() = default;
  // Throws LoadError for a file that is not an object of key: text.
  static Strings load(const AssetRoot& assets, const std::string& rel);
  // A language's table: texts/<language>.json and every .json file in texts/<language>/
  // (one per part of the game); a key defined twice is an error.
  static Strings loadLanguage(const AssetRoot& assets, const std::string& language);

  bool has(const std::string& key) const { return table_.count(key) != 0; }
  // The text for a key; the key itself when missing, so a gap shows instead of crashing.
  const std::string& get(const std::string& key) const;
  void set(const std::string& key, std::string text) { table_[key] = std::move(text); }
  const std::map<std::string, std::string>& all() const { return table_; }

 private:
  std::map<std::string, std::string> table_;
};

}  // namespace gu
