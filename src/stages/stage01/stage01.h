#pragma once
// Stage 1: banana, apple and onion at 100 coins each; the banana wins.
#include <string>
#include <vector>

#include "stage/get_item.h"
#include "stage/put_item.h"

namespace gu::stage01 {

inline const std::vector<ShopItem> kShop = {{"banana", 100}, {"apple", 100}, {"onion", 100}};

// What each item does when used on her: the banana is the goal, the others cost time.
inline const StageItems kItems = {"banana", {"apple", "onion"}, 5.0f};

}  // namespace gu::stage01
