/*
 * Reads a floor's best reward from the store and puts a better one into the caller's save map,
 * leaving the write to the caller.
 */
#include "state/best_rewards.h"

#include <algorithm>

#include "state/floors.h"

namespace gu::best_rewards {

std::string key(int floor) {
  return "Best" + floorDigits(floor);
}

int best(const Store& store, int floor) {
  return std::clamp(store.get(key(floor)), 0, kMaxValue);
}

bool record(const Store& store, int floor, int reward, std::map<std::string, int>& save) {
  if (!isFloor(floor)) return false;
  int old = best(store, floor);
  reward = std::min(reward, kMaxValue);
  if (reward <= old) return false;
  save[key(floor)] = reward;
  // A floor's first reward is saved too, yet gives false.
  return old > 0;
}

}  // namespace gu::best_rewards
