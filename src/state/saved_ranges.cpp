/*
 * Builds the list of allowed ranges and holds the stored values to it. The check works on a copy
 * of the store's values: clamped ones gather in one map and dropped keys in a list. The store is
 * written just when something was out of place, the corrected values together first, then the
 * erasures. The ranges follow floorCount, so the floor count must be set before the check runs.
 */
#include "state/saved_ranges.h"

#include <algorithm>

#include "state/best_rewards.h"
#include "state/floors.h"
#include "state/inisial.h"
#include "state/languages.h"
#include "state/player_settings.h"

namespace gu {

namespace {
constexpr int kMaxMoney = 99999;
}  // namespace

std::vector<SavedRange> savedRanges() {
  std::vector<SavedRange> ranges = {
      {saved::kStage, 1, floorCount(), SavedRange::Clamp},
      {saved::kEndStage, 1, floorCount(), SavedRange::Clamp},
      {saved::kMoney, 0, kMaxMoney, SavedRange::Clamp},
  };
  // The player's switches (music, sound, vibration, the assists), the language, and each
  // floor's slower-clock mark.
  for (const player_settings::Switch& s : player_settings::kSwitches)
    ranges.push_back({s.key, 0, 1, SavedRange::Drop});
  ranges.push_back({saved::kLanguage, kEnglish, kJapanese, SavedRange::Drop});
  for (int floor = 1; floor <= floorCount(); ++floor) {
    ranges.push_back({player_settings::clockClearKey(floor), 0, 1, SavedRange::Drop});
    ranges.push_back({best_rewards::key(floor), 0, best_rewards::kMaxValue, SavedRange::Clamp});
  }
  return ranges;
}

void keepSavedValuesInRange(Store& store, Log& log) {
  std::map<std::string, int> values = store.all();
  std::map<std::string, int> fixed;
  std::vector<std::string> dropped, said;
  for (const SavedRange& r : savedRanges()) {
    auto it = values.find(r.key);
    if (it == values.end() || (it->second >= r.lo && it->second <= r.hi)) continue;
    std::string was = r.key + " " + std::to_string(it->second);
    if (r.fix == SavedRange::Drop) {
      dropped.push_back(r.key);
      values.erase(it);
      said.push_back(was + " dropped");
    } else {
      // The copy is corrected too, because the comparison of the two stages below must see clamped
      // numbers: with 20 floors, a Stage of 25 counts as 20 there.
      it->second = fixed[r.key] = std::clamp(it->second, r.lo, r.hi);
      said.push_back(was + " made " + std::to_string(it->second));
    }
  }
  // The floor being played is one the player has reached.
  auto stage = values.find(saved::kStage), end = values.find(saved::kEndStage);
  // Stage 7 with End_Stage 5 raises End_Stage to 7; when either key is missing, neither is
  // touched.
  if (stage != values.end() && end != values.end() && stage->second > end->second) {
    said.push_back(std::string(saved::kEndStage) + " " + std::to_string(end->second) + " made " +
                   std::to_string(stage->second) + ", the stage reached");
    // Replaces a value the clamping may have put here, so one final number is written.
    fixed[saved::kEndStage] = stage->second;
  }
  if (said.empty()) return;
  if (!fixed.empty()) store.setMany(fixed);
  for (const std::string& key : dropped) store.erase(key);
  std::string line = "store: values out of range:";
  for (size_t i = 0; i < said.size(); ++i) line += (i ? "; " : " ") + said[i];
  log.write(line + "; the rest of the save is kept");
}

}  // namespace gu
