/*
 * Builds the text tables from JSON files and looks texts up in them. loadLanguages calls
 * loadLanguage for each name, and that merges the one-file tables load returns. A lookup goes from
 * the picked table to the first one and ends at the key itself.
 */
#include "platform/services/strings.h"

#include <dirent.h>

#include <algorithm>
#include <vector>

#include "platform/assets/asset_root.h"
#include "platform/assets/json_object.h"
#include "platform/assets/load_error.h"

namespace gu {

Strings Strings::load(const AssetRoot& assets, const std::string& rel) {
  Json j = assets.readJson(rel);
  Strings s;
  Table& table = s.languages_.front().table;
  for (const auto& [key, v] : JsonValue(j, {assets.shownName(rel), ""}).members())
    table[key] = v.string();
  return s;
}

Strings Strings::loadLanguage(const AssetRoot& assets, const std::string& language) {
  std::vector<std::string> files;
  if (assets.exists("texts/" + language + ".json")) files.push_back("texts/" + language + ".json");
  std::vector<std::string> parts;
  if (DIR* dir = opendir(assets.diskPath("texts/" + language).c_str())) {
    while (dirent* e = readdir(dir)) {
      std::string f = e->d_name;
      // The length test also passes over a file named just ".json".
      if (f.size() > 5 && f.compare(f.size() - 5, 5, ".json") == 0)
        parts.push_back(std::string("texts/").append(language).append("/").append(f));
    }
    closedir(dir);
  }
  // readdir promises no order, so sorting keeps the merge order, and the file a duplicate key is
  // blamed on, the same on every machine.
  std::sort(parts.begin(), parts.end());
  files.insert(files.end(), parts.begin(), parts.end());
  Strings all;
  all.languages_.front().name = language;
  Table& table = all.languages_.front().table;
  for (const std::string& rel : files) {
    Strings one = load(assets, rel);
    for (auto& [key, text] : one.languages_.front().table) {
      if (table.count(key))
        throw LoadError(assets.shownName(rel), pointerJoin("", key),
                        "the text \"" + key + "\" is already defined in another file");
      table[key] = text;
    }
  }
  return all;
}

Strings Strings::loadLanguages(const AssetRoot& assets, const std::vector<std::string>& languages) {
  Strings all;
  all.languages_.clear();
  for (const std::string& language : languages)
    all.languages_.push_back(std::move(loadLanguage(assets, language).languages_.front()));
  // get and has read languages_.front(), so an empty list of names must still leave one language,
  // unnamed and without texts.
  if (all.languages_.empty()) all.languages_.emplace_back();
  return all;
}

// For a key in neither table the result refers to the caller's own string, so it must not be kept
// longer than that string lives.
const std::string& Strings::get(const std::string& key) const {
  const Table& picked = languages_[picked_].table;
  if (auto it = picked.find(key); it != picked.end()) return it->second;
  const Table& base = languages_.front().table;
  auto it = base.find(key);
  return it == base.end() ? key : it->second;
}

std::string withNumber(const std::string& pattern, int n) {
  std::string out = pattern;
  auto at = out.find("{n}");
  // Only the first "{n}" is replaced, 3 being its length; a pattern without one comes back
  // unchanged.
  if (at != std::string::npos) out.replace(at, 3, std::to_string(n));
  return out;
}

}  // namespace gu
