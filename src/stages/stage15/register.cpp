/*
 * Registers the stage's components by name. One item class serves three slots, its number fixed by
 * each factory, and only the first walker gets the leading style.
 */
#include <memory>

#include "platform/scene/registry.h"
#include "stage/families.h"
#include "stages/stage15/stage15.h"

namespace gu::stage15 {

void registerComponents(ComponentRegistry& r) {
  r.add<getItem15>("getItem15");
  r.add("Put15_Item01", [] { return std::make_unique<Put15_Item>(1); });
  r.add("Put15_Item02", [] { return std::make_unique<Put15_Item>(2); });
  r.add("Put15_Item03", [] { return std::make_unique<Put15_Item>(3); });
  addWalkers(r, {"Bba15_Run01"}, kWalk.leading());
  addWalkers(r, {"Bba15_Run02", "Bba15_Run03"}, kWalk);
}

}  // namespace gu::stage15
