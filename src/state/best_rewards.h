#pragma once
// The best reward earned on each floor, kept beside the progress ("Best01", "Best02", ...): a key
// never written means none yet, so saves from before it load as they are.
#include <map>
#include <string>

#include "platform/services/store.h"

namespace gu::best_rewards {

inline constexpr int kMaxValue = 99999;  // a reward never passes the coin cap

// "Best07" for floor 7.
std::string key(int floor);
// The best reward kept for the floor; 0 when none.
int best(const Store& store, int floor);
// At a clear: when `reward` beats the floor's best, adds its key to the save point `save`
// (written with the progress in one write). True when an earlier best was beaten.
bool record(const Store& store, int floor, int reward, std::map<std::string, int>& save);

}  // namespace gu::best_rewards
