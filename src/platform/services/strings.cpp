#include "platform/services/strings.h"

#include <dirent.h>

#include <algorithm>
#include <vector>

#include "platform/assets/load_error.h"

namespace gu {

Strings Strings::load(const AssetRoot& assets, const std::string& rel) {
  Json j = assets.readJson(rel);
  std::string file = assets.shownName(rel);
  if (!j.is_object()) throw LoadError(file, "", "expected an object of key: text");
  Strings s;
  for (auto& [key, v] : j.items()) {
    if (!v.is_string())
      throw LoadError(file, pointerJoin("", key), "expected a text, got " + describeJson(v));
    s.table_[key] = v.get<std::string>();
  }
  return s;
}

Strings Strings::loadLanguage(const AssetRoot& assets, const std::string& language) {
  std::vector<std::string> files;
  if (assets.exists("texts/" + language + ".json")) files.push_back("texts/" + language + ".json");
  std::vector<std::string> parts;
  if (DIR* dir = opendir(assets.diskPath("texts/" + language).c_str())) {
    while (dirent* e = readdir(dir)) {
      std::string f = e->d_name;
      if (f.size() > 5 && f.compare(f.size() - 5, 5, ".json") == 0)
        parts.push_back("texts/" + language + "/" + f);
    }
    closedir(dir);
  }
  std::sort(parts.begin(), parts.end());
  files.insert(files.end(), parts.begin(), parts.end());
  Strings all;
  for (const std::string& rel : files) {
    Strings one = load(assets, rel);
    for (auto& [key, text] : one.table_) {
      if (all.has(key))
        throw LoadError(assets.shownName(rel), pointerJoin("", key),
                        "the text \"" + key + "\" is already defined in another file");
      all.table_[key] = text;
    }
  }
  return all;
}

const std::string& Strings::get(const std::string& key) const {
  auto it = table_.find(key);
  return it == table_.end() ? key : it->second;
}

}  // namespace gu
