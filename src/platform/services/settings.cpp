/*
 * Turns a JSON settings file into a map of checked values, with the declared specs giving both the
 * permitted keys and the defaults. Loading reads the file and passes it to parse, which starts
 * from the defaults and replaces a value only after its type, range and custom checks. The typed
 * getters then read that map.
 */
#include "platform/services/settings.h"

#include <algorithm>

#include "platform/assets/json_object.h"

namespace gu {

namespace {

bool sameKind(const Json& a, const Json& b) {
  // The JSON library stores whole and fractional numbers under different types, so comparing types
  // alone would refuse 1 where the default is 0.5.
  if (a.is_number() && b.is_number()) return true;
  return a.type() == b.type();
}

}  // namespace

Settings::Settings(const std::vector<SettingSpec>& specs) {
  for (auto& s : specs) values_[s.key] = s.defaultValue;
}

Settings Settings::parse(const Json& j, const std::string& file,
                         const std::vector<SettingSpec>& specs) {
  Settings out(specs);
  std::vector<std::string> keys;
  keys.reserve(specs.size());
  for (auto& s : specs) keys.push_back(s.key);
  for (const auto& [key, v] : JsonObject(JsonValue(j, {file, ""}), keys).members()) {
    const std::string& name = key;  // clang 14 cannot capture a structured binding
    // Dereferenced without a test for end: this relies on JsonObject refusing keys outside the
    // declared list.
    const SettingSpec& declared = *std::find_if(
        specs.begin(), specs.end(), [&](const SettingSpec& s) { return s.key == name; });
    std::string kind = kindOfJson(declared.defaultValue);
    if (!sameKind(declared.defaultValue, v.json())) {
      // Names only the two kinds, which keeps the secret's value out of the message.
      if (declared.secret) v.fail("expected " + kind + ", got " + kindOfJson(v.json()));
      v.refuse(kind);
    }
    if (declared.range && declared.defaultValue.is_number_integer())
      v.integer((long long)declared.range->lo, (long long)declared.range->hi);
    else if (declared.range)
      v.number(*declared.range);
    // Runs last, so the check sees a value of the declared kind and within its range.
    if (declared.check) {
      std::string problem = declared.check(v.json());
      if (!problem.empty()) v.fail(problem);
    }
    out.values_[key] = v.json();
  }
  return out;
}

Settings Settings::load(const AssetRoot& assets, const std::string& rel,
                        const std::vector<SettingSpec>& specs) {
  // A syntax error in or just after a secret's string would otherwise be quoted in the message.
  bool holdsSecrets = false;
  for (auto& s : specs) holdsSecrets = holdsSecrets || s.secret;
  std::string shown = assets.shownName(rel);
  Json j = readJsonFile(assets.diskPath(rel), shown,
                        holdsSecrets ? FaultText::Hidden : FaultText::Quoted);
  return parse(j, shown, specs);
}

std::string Settings::string(const std::string& key) const {
  auto it = values_.find(key);
  // A missing key and a value of another kind both give an empty string; has() tells whether the
  // key exists.
  return it != values_.end() && it->second.is_string() ? it->second.get<std::string>() : "";
}

double Settings::number(const std::string& key) const {
  auto it = values_.find(key);
  return it != values_.end() && it->second.is_number() ? it->second.get<double>() : 0.0;
}

bool Settings::flag(const std::string& key) const {
  auto it = values_.find(key);
  return it != values_.end() && it->second.is_boolean() && it->second.get<bool>();
}

}  // namespace gu
