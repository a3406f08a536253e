#pragma once
// What a saved value may be. A save is read as it stands (a damaged file is set aside whole by
// the store); a value outside its range is then clamped or dropped, with one log line for all of
// them, and the rest of the save is kept. Stage never runs ahead of End_Stage.
#include <string>
#include <vector>

#include "platform/services/log.h"
#include "platform/services/store.h"

namespace gu {

struct SavedRange {
  // Clamp: the nearest end of the range is the value (a count, a floor). Drop: the key is
  // forgotten, so it reads as never written (a switch or a choice with its own default).
  enum Fix { Clamp, Drop };
  std::string key;
  int lo, hi;
  Fix fix;
};

// Every saved key with a range; a new key is one more line here (a numbered family, such as a
// best time per floor, a loop).
std::vector<SavedRange> savedRanges();

// Brings the store's values into their ranges; keys never written are left alone.
void keepSavedValuesInRange(Store& store, Log& log);

}  // namespace gu
