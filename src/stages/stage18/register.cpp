/*
 * Ties the stage's script names to their components: both item slots share one class, told apart
 * by slot number, and two walkers share one style.
 */
#include <memory>

#include "platform/scene/registry.h"
#include "stage/families.h"
#include "stages/stage18/stage18.h"

namespace gu::stage18 {

void registerComponents(ComponentRegistry& r) {
  r.add<getItem18>("getItem18");
  r.add("Put18_Item01", [] { return std::make_unique<Put18_Item>(1); });
  r.add("Put18_Item02", [] { return std::make_unique<Put18_Item>(2); });
  r.add<Bba18_Run01>("Bba18_Run01");
  addWalkers(r, {"Bba18_Run02", "Bba18_Run03"}, kWalk);
  r.add<Rumba_Catch>("Rumba_Catch");
}

}  // namespace gu::stage18
