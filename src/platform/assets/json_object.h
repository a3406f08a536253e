#pragma once
// Reading one object of a content file strictly: keys it does not know, values of the wrong type
// and numbers out of their range are refused as LoadErrors located by the JSON pointer of the
// value at fault ("/layers/1/duty: expected a number above 0 and below 1, got 1.5").
#include <optional>
#include <string>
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

class JsonObject {
 public:
  // `at` is the object's JSON pointer in `file`; `allowed`, the keys it may have.
  JsonObject(const Json& value, std::string at, const std::string& file,
             std::vector<std::string> allowed);

  bool has(const std::string& key) const { return value_.contains(key); }
  const Json& raw(const std::string& key) const { return value_.at(key); }
  std::string where(const std::string& key) const { return pointerJoin(at_, key); }
  const std::string& at() const { return at_; }
  const std::string& file() const { return file_; }

  [[noreturn]] void fail(const std::string& key, const std::string& message) const;
  const Json& required(const std::string& key) const;

  double number(const std::string& key, double fallback, NumberRange range) const {
    return has(key) ? checkedNumber(key, range) : fallback;
  }
  double requiredNumber(const std::string& key, NumberRange range) const {
    required(key);
    return checkedNumber(key, range);
  }
  int integer(const std::string& key, int fallback, int lo, int hi) const;
  std::string string(const std::string& key) const;
  const Json& array(const std::string& key, size_t minSize, size_t maxSize) const;

  // For the animation controllers.
  bool boolean(const std::string& key, bool fallback) const;

 private:
  double checkedNumber(const std::string& key, NumberRange range) const;

  const Json& value_;
  std::string at_;
  const std::string& file_;
  std::vector<std::string> allowed_;
};

}  // namespace gu
