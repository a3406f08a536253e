/*
 * Turns JSON values into checked C++ values, or throws a LoadError that carries the file and the
 * JSON pointer of the fault. A reader pairs a reference into the parsed document with its place,
 * and stepping into a member or element extends both together. Type and range faults go through
 * refuse(), which words them alike, and each fault ends in JsonPlace::fail, the one throw here.
 * Readers copy no JSON, so the document must outlive them.
 */
#include "platform/assets/json_object.h"

#include <algorithm>
#include <cstdio>

#include "platform/assets/load_error.h"

namespace gu {

// Ten significant digits; no stream, so the page's module carries no iostreams or locales.
std::string numberText(double v) {
  // The longest finite result, such as -1.234567891e-308, takes 17 characters and the terminator,
  // so nothing is cut.
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", v);  // 1e9 as 1000000000
  return text;
}

std::string kindOfJson(const Json& value) {
  if (value.is_string()) return "a string";
  if (value.is_boolean()) return "true or false";
  if (value.is_number()) return "a number";
  if (value.is_array()) return "an array";
  if (value.is_object()) return "an object";
  return "null";
}

void JsonPlace::fail(const std::string& message) const {
  throw LoadError(file, at, message);
}

void JsonPlace::unknownKey(const std::vector<std::string>& known) const {
  std::string list;
  for (const auto& key : known) list += (list.empty() ? "" : ", ") + key;
  fail("unknown key; expected one of: " + list);
}

void JsonPlace::missingKey(const std::string& key) const {
  // The error points at the absent member: "name" missing from "/objects/7" is reported at
  // "/objects/7/name". The parameter hides the method key(), hence this->.
  this->key(key).fail("missing required key \"" + key + "\"");
}

void JsonValue::refuse(const std::string& expected) const {
  fail("expected " + expected + ", got " + describeJson(value_));
}

double JsonValue::number(NumberRange range) const {
  if (!value_.is_number()) refuse("a number");
  double d = value_.get<double>();
  if (!range.holds(d)) outOfRange(range);
  return d;
}

long long JsonValue::integer(long long lo, long long hi) const {
  auto n = wholeNumberIn(value_, lo, hi);
  // A fraction, an out-of-range number and a non-number all come back empty, so they share this
  // message.
  if (!n) refuse("a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
  return *n;
}

bool JsonValue::boolean() const {
  if (!value_.is_boolean()) refuse("true or false");
  return value_.get<bool>();
}

std::string JsonValue::string() const {
  if (!value_.is_string()) refuse("a string");
  return value_.get<std::string>();
}

std::string JsonValue::choice(const std::vector<std::string>& allowed) const {
  // A non-string is refused here as "expected a string", before the choices are compared.
  std::string s = string();
  if (std::find(allowed.begin(), allowed.end(), s) != allowed.end()) return s;
  std::string list;
  for (const auto& a : allowed) list += (list.empty() ? "\"" : ", \"") + a + "\"";
  refuse("one of " + list);
}

const Json& JsonValue::array(size_t minSize, size_t maxSize) const {
  if (!value_.is_array()) refuse("an array");
  size_t n = value_.size();
  if (n < minSize || n > maxSize) {
    // Bounds 3 and 3 read "expected 3 entries", 2 and 4 read "expected 2 to 4 entries".
    std::string wanted = minSize == maxSize
                             ? std::to_string(minSize)
                             : std::to_string(minSize) + " to " + std::to_string(maxSize);
    fail("expected " + wanted + " entries, got " + std::to_string(n));
  }
  return value_;
}

std::vector<JsonValue> JsonValue::elements(size_t minSize, size_t maxSize) const {
  const Json& list = array(minSize, maxSize);
  std::vector<JsonValue> out;
  out.reserve(list.size());
  // Each reader refers to the element inside the document, not to a copy.
  for (size_t i = 0; i < list.size(); ++i) out.emplace_back(list[i], place_.index(i));
  return out;
}

std::vector<std::pair<std::string, JsonValue>> JsonValue::members() const {
  if (!value_.is_object()) refuse("an object");
  std::vector<std::pair<std::string, JsonValue>> out;
  out.reserve(value_.size());
  for (const auto& item : value_.items())
    out.emplace_back(item.key(), JsonValue(item.value(), place_.key(item.key())));
  return out;
}

JsonValue JsonValue::required(const std::string& key) const {
  // Checked first, so that a value of the wrong kind is not reported as an object lacking the key.
  if (!value_.is_object()) refuse("an object");
  if (!value_.contains(key)) place_.missingKey(key);
  return {value_.at(key), place_.key(key)};
}

JsonObject::JsonObject(const JsonValue& value, const std::vector<std::string>& allowed)
    : self_(value) {
  const Json& json = self_.json();
  // Must precede the loop, since items() also walks arrays, with indices as keys. The loop then
  // stops at the first key not allowed; absent keys go unnoticed until they are read.
  if (!json.is_object()) self_.refuse("an object");
  for (const auto& item : json.items())
    if (std::find(allowed.begin(), allowed.end(), item.key()) == allowed.end())
      self_.place().key(item.key()).unknownKey(allowed);
}

// The key need not exist, as only its pointer is built.
void JsonObject::fail(const std::string& key, const std::string& message) const {
  self_.place().key(key).fail(message);
}

}  // namespace gu
