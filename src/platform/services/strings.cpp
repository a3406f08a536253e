#include "platform/services/strings.h"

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

const std::string& Strings::get(const std::string& key) const {
  auto it = table_.find(key);
  return it == table_.end() ? key : it->second;
}

}  // namespace gu
