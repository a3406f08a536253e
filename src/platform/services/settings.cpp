/*
 * Builds a table of settings that starts as the declared defaults and is overwritten by the values
 * a JSON file gives. Settings::load reads the file and passes the document to parse, which throws
 * at the first fault, so a caller gets a complete table or none. The getters then look a key up by
 * type and answer "", 0 or false when it is absent or of another type.
 */
#include "platform/services/settings.h"

#include "platform/assets/load_error.h"

namespace gu {

namespace {

// The JSON library gives signed, unsigned and floating numbers separate types, so a default of 1
// would refuse 0.5 in the file if only type() were compared.
bool sameKind(const Json& a, const Json& b) {
  if (a.is_number() && b.is_number()) return true;
  return a.type() == b.type();
}

std::string kindName(const Json& v) {
  if (v.is_string()) return "a string";
  if (v.is_boolean()) return "true or false";
  if (v.is_number()) return "a number";
  if (v.is_array()) return "a list";
  if (v.is_object()) return "an object";
  return "a value";
}

}  // namespace

Settings::Settings(const std::vector<SettingSpec>& specs) {
  for (auto& s : specs) values_[s.key] = s.defaultValue;
}

Settings Settings::parse(const Json& j, const std::string& file,
                         const std::vector<SettingSpec>& specs) {
  Settings out(specs);
  if (!j.is_object()) throw LoadError(file, "", "expected an object of settings");
  for (auto& [key, v] : j.items()) {
    std::string place = pointerJoin("", key);
    const SettingSpec* declared = nullptr;
    for (auto& s : specs)
      if (s.key == key) declared = &s;
    if (!declared) throw LoadError(file, place, "unknown setting \"" + key + "\"");
    if (!sameKind(declared->defaultValue, v)) {
      std::string got = declared->secret ? kindName(v) : describeJson(v);
      throw LoadError(file, place, "expected " + kindName(declared->defaultValue) + ", got " + got);
    }
    // Runs after the kind test, so a check can rely on getting the same kind of value as the
    // default.
    if (declared->check) {
      std::string problem = declared->check(v);
      if (!problem.empty()) throw LoadError(file, place, problem);
    }
    out.values_[key] = v;
  }
  return out;
}

Settings Settings::load(const AssetRoot& assets, const std::string& rel,
                        const std::vector<SettingSpec>& specs) {
  // A syntax error in or just after a secret's string would otherwise be quoted in the message.
  bool holdsSecrets = false;
  // One secret among the specs hides the text for the whole file, because a syntax error comes
  // before any key can be matched to its spec.
  for (auto& s : specs) holdsSecrets = holdsSecrets || s.secret;
  std::string shown = assets.shownName(rel);
  Json j = readJsonFile(assets.diskPath(rel), shown,
                        holdsSecrets ? FaultText::Hidden : FaultText::Quoted);
  return parse(j, shown, specs);
}

std::string Settings::string(const std::string& key) const {
  auto it = values_.find(key);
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
