#pragma once
// The three item slots of the global record, by slot number 1..3: the item string bought into
// the slot and its reaction interval flag.
#include <string>

#include "state/inisial.h"

namespace gu {

inline std::string& slotItem(int slot) {
  return slot == 1 ? Inisial::item01 : slot == 2 ? Inisial::item02 : Inisial::item03;
}

inline int& slotInterval(int slot) {
  return slot == 1   ? Inisial::item01_interval
         : slot == 2 ? Inisial::item02_interval
                     : Inisial::item03_interval;
}

// The first slot (1..3) whose reaction is running, or 0.
inline int runningSlot() {
  for (int s = 1; s <= 3; ++s)
    if (slotInterval(s) == 1) return s;
  return 0;
}

}  // namespace gu
