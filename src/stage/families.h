#pragma once
// Registering a stage's family scripts under the names its scene uses: its shop, the uses of
// its three item slots and its old woman's walk, each one shared class (Shop, PutItem, BbaRun,
// Walker) with the stage's style. What the stage sells and what each item does is its scene's data.
#include <initializer_list>

#include "platform/scene/registry.h"
#include "stage/bba_run.h"
#include "stage/get_item.h"
#include "stage/put_item.h"

namespace gu {

struct StageFamily {
  const char* shop;     // "getItem02"; null: the stage registers its own
  const char* puts[3];  // "Put02_Item01" .. "Put02_Item03"; nulls: its own
  const char* walker;   // "Bba02_Run"; null: its own
  Shop::Style shopStyle = {};
  PutItem::Style slot1Style = {};  // slot 1's use (slots 2 and 3 have the plain style)
  BbaRun::Style walkerStyle = {};
};

void addFamily(ComponentRegistry& registry, const StageFamily& family);

// Old women who only walk (Walker), registered under each of `names` with one style.
void addWalkers(ComponentRegistry& registry, std::initializer_list<const char*> names,
                Walker::Style style);

// The frame's scripts every stage scene carries (countdown, clear, popups, dragging, turning).
void registerFrameComponents(ComponentRegistry& registry);

}  // namespace gu
