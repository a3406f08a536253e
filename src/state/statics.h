#pragma once
// Class-wide fields of single scripts that survive scene changes (a stage device's flag, a
// quiz's question number). Each such class lists its fields here once, so dumps show them and
// a new program run resets them.
#include <string>
#include <vector>

#include "platform/assets/json_fwd.h"

namespace gu {

class Statics {
 public:
  struct Entry {
    std::string owner;  // class name
    std::string field;
    int* value;
    int initial;
  };
  // Registers a field; returns true so it can initialise a static in the owner's .cpp.
  static bool add(std::string owner, std::string field, int* value, int initial = 0);
  static void resetAll();
  static Json toJson();
  // Sets "Owner.field" (for scripted tests); false when unknown.
  static bool set(const std::string& ownerDotField, int value);

 private:
  static std::vector<Entry>& entries();
};

}  // namespace gu
