#include "platform/assets/json_object.h"

#include <algorithm>
#include <cstdio>

#include "platform/assets/load_error.h"

namespace gu {

// As a stream prints a double (six significant digits); no stream, so the page's module carries
// no iostreams or locales.
std::string numberText(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

JsonObject::JsonObject(const Json& value, std::string at, const std::string& file,
                       std::vector<std::string> allowed)
    : value_(value), at_(std::move(at)), file_(file), allowed_(std::move(allowed)) {
  if (!value_.is_object())
    throw LoadError(file_, at_, "expected an object, got " + describeJson(value_));
  for (const auto& item : value_.items()) {
    if (std::find(allowed_.begin(), allowed_.end(), item.key()) != allowed_.end()) continue;
    std::string known;
    for (const auto& key : allowed_) known += (known.empty() ? "" : ", ") + key;
    throw LoadError(file_, where(item.key()), "unknown key; expected one of: " + known);
  }
}

void JsonObject::fail(const std::string& key, const std::string& message) const {
  throw LoadError(file_, where(key), message);
}

const Json& JsonObject::required(const std::string& key) const {
  if (!has(key)) throw LoadError(file_, where(key), "missing required key \"" + key + "\"");
  return raw(key);
}

int JsonObject::integer(const std::string& key, int fallback, int lo, int hi) const {
  if (!has(key)) return fallback;
  const Json& v = raw(key);
  auto n = wholeNumberIn(v, lo, hi);
  if (!n)
    fail(key, "expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                  ", got " + describeJson(v));
  return int(*n);
}

std::string JsonObject::string(const std::string& key) const {
  const Json& v = raw(key);
  if (!v.is_string()) fail(key, "expected a string, got " + describeJson(v));
  return v.get<std::string>();
}

const Json& JsonObject::array(const std::string& key, size_t minSize, size_t maxSize) const {
  const Json& v = required(key);
  if (!v.is_array()) fail(key, "expected an array, got " + describeJson(v));
  if (v.size() < minSize || v.size() > maxSize)
    fail(key, "expected " + std::to_string(minSize) + " to " + std::to_string(maxSize) +
                  " entries, got " + std::to_string(v.size()));
  return v;
}

double JsonObject::checkedNumber(const std::string& key, NumberRange range) const {
  const Json& v = raw(key);
  if (!v.is_number()) fail(key, "expected a number, got " + describeJson(v));
  double d = v.get<double>();
  if (!range.holds(d)) fail(key, "expected a number " + range.describe() + ", got " + v.dump());
  return d;
}

}  // namespace gu
