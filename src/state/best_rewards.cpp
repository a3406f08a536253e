#include "state/best_rewards.h"

#include <algorithm>

namespace gu::best_rewards {

std::string key(int floor) {
  return std::string("Best") + (floor < 10 ? "0" : "") + std::to_string(floor);
}

int best(const Store& store, int floor) {
  return std::clamp(store.get(key(floor)), 0, kMaxValue);
}

bool record(const Store& store, int floor, int reward, std::map<std::string, int>& save) {
  if (floor < 1 || floor > kFloors) return false;
  int old = best(store, floor);
  reward = std::min(reward, kMaxValue);
  if (reward <= old) return false;
  save[key(floor)] = reward;
  return old > 0;
}

}  // namespace gu::best_rewards
