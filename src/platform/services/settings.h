#pragma once
// Settings of the build (store-page address, audio volume, advert identifiers), from one JSON
// file, checked at start against the settings the game declares. A bad value stops the start
// with a located error; a secret's value never appears in a message.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/asset_root.h"
#include "platform/assets/json_object.h"

namespace gu {

struct SettingSpec {
  std::string key;
  Json defaultValue;  // also fixes the type the file must use
  // Returns "" when the value is acceptable, else what is wrong (without quoting a secret).
  std::function<std::string(const Json&)> check;
  bool secret = false;
  // A number's bounds; with a whole-number default, the value must be a whole number too.
  std::optional<NumberRange> range = std::nullopt;
};

class Settings {
 public:
  Settings() = default;
  // Defaults only.
  explicit Settings(const std::vector<SettingSpec>& specs);
  // Throws LoadError for an unknown key, a wrong type, or a value out of range or refused by the
  // check.
  static Settings load(const AssetRoot& assets, const std::string& rel,
                       const std::vector<SettingSpec>& specs);
  static Settings parse(const Json& j, const std::string& file,
                        const std::vector<SettingSpec>& specs);

  bool has(const std::string& key) const { return values_.count(key) != 0; }
  std::string string(const std::string& key) const;
  double number(const std::string& key) const;
  bool flag(const std::string& key) const;
  void set(const std::string& key, Json value) { values_[key] = std::move(value); }

 private:
  std::map<std::string, Json> values_;
};

}  // namespace gu
