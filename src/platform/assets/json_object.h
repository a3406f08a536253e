#pragma once
// Reading content files strictly, with every fault worded one way whatever the loader. A fault is
// a LoadError located by the JSON pointer of the value at fault, and says one of:
//   expected <what may stand there>, got <the value>   a wrong kind, or a value out of its range
//                                                      ("expected a number above 0 and below 1,
//                                                      got the number 1.5")
//   unknown key; expected one of: <keys>               a key an object does not have
//   missing required key "<key>"                       a key it must have
//   expected <n> to <m> entries, got <count>           a list too short or too long
// besides what a loader alone can know ("no object \"bba\" in the scene").
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/assets/json_file.h"

namespace gu {

// "0.25", "3": a number as a fault message shows it.
std::string numberText(double v);

struct NumberRange {
  double lo, hi;
  bool loOpen = false, hiOpen = false;

  bool holds(double v) const { return (loOpen ? v > lo : v >= lo) && (hiOpen ? v < hi : v <= hi); }
  std::string describe() const {
    if (!loOpen && !hiOpen) return "from " + numberText(lo) + " to " + numberText(hi);
    return std::string(loOpen ? "above " : "at least ") + numberText(lo) +
           (hiOpen ? " and below " : " and at most ") + numberText(hi);
  }
};

// "a string", "an array", "true or false": the kind of a JSON value, as messages name it.
std::string kindOfJson(const Json& value);

// Where a value stands: its file and its JSON pointer there.
struct JsonPlace {
  std::string file;
  std::string at;

  JsonPlace key(const std::string& k) const { return {file, pointerJoin(at, k)}; }
  JsonPlace index(size_t i) const { return {file, pointerJoin(at, i)}; }
  [[noreturn]] void fail(const std::string& message) const;
  // This place is a key its object does not have; `known` are those it may have.
  [[noreturn]] void unknownKey(const std::vector<std::string>& known) const;
  // The object here lacks `key`.
  [[noreturn]] void missingKey(const std::string& key) const;
};

// One value of a content file and its place; it must outlive the reader.
class JsonValue {
 public:
  JsonValue(const Json& value, JsonPlace place) : value_(value), place_(std::move(place)) {}

  const Json& json() const { return value_; }
  const JsonPlace& place() const { return place_; }

  [[noreturn]] void fail(const std::string& message) const { place_.fail(message); }
  // "expected <expected>, got <the value>".
  [[noreturn]] void refuse(const std::string& expected) const;
  [[noreturn]] void outOfRange(NumberRange range) const { refuse("a number " + range.describe()); }

  double number(NumberRange range) const;
  long long integer(long long lo, long long hi) const;
  bool boolean() const;
  std::string string() const;
  // A string that is one of `allowed`.
  std::string choice(const std::vector<std::string>& allowed) const;
  const Json& array(size_t minSize = 0, size_t maxSize = SIZE_MAX) const;
  std::vector<JsonValue> elements(size_t minSize = 0, size_t maxSize = SIZE_MAX) const;
  // An object of any keys (a map such as "sounds" or "sizes"), member by member.
  std::vector<std::pair<std::string, JsonValue>> members() const;
  // The member `key` of an object, which must have it.
  JsonValue required(const std::string& key) const;

 private:
  const Json& value_;
  JsonPlace place_;
};

// An object of known keys: any other key is refused as it is opened.
class JsonObject {
 public:
  // `at` is the object's JSON pointer in `file`; `allowed`, the keys it may have.
  JsonObject(const Json& value, std::string at, const std::string& file,
             const std::vector<std::string>& allowed)
      : JsonObject(JsonValue(value, {file, std::move(at)}), allowed) {}
  JsonObject(const JsonValue& value, const std::vector<std::string>& allowed);

  bool has(const std::string& key) const { return self_.json().contains(key); }
  const Json& raw(const std::string& key) const { return self_.json().at(key); }
  std::string where(const std::string& key) const { return pointerJoin(at(), key); }
  const std::string& at() const { return self_.place().at; }
  const std::string& file() const { return self_.place().file; }
  const JsonValue& self() const { return self_; }
  // The member `key` (which must be there), to read with its place.
  JsonValue value(const std::string& key) const { return self_.required(key); }
  // Every member in the file's order: what a loader that applies each key in turn reads.
  std::vector<std::pair<std::string, JsonValue>> members() const { return self_.members(); }

  [[noreturn]] void fail(const std::string& key, const std::string& message) const;
  const Json& required(const std::string& key) const { return value(key).json(); }

  double number(const std::string& key, double fallback, NumberRange range) const {
    return has(key) ? value(key).number(range) : fallback;
  }
  double requiredNumber(const std::string& key, NumberRange range) const {
    return value(key).number(range);
  }
  int integer(const std::string& key, int fallback, int lo, int hi) const {
    return has(key) ? int(value(key).integer(lo, hi)) : fallback;
  }
  bool boolean(const std::string& key, bool fallback) const {
    return has(key) ? value(key).boolean() : fallback;
  }
  std::string string(const std::string& key) const { return value(key).string(); }
  const Json& array(const std::string& key, size_t minSize, size_t maxSize) const {
    return value(key).array(minSize, maxSize);
  }

 private:
  JsonValue self_;
};

}  // namespace gu
