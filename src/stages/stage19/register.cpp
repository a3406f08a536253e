/*
 * Ties the stage's script names to their components; the second and third women need no class of
 * their own, just the shared walking style.
 */
#include <memory>

#include "platform/scene/registry.h"
#include "stage/families.h"
#include "stages/stage19/stage19.h"

namespace gu::stage19 {

void registerComponents(ComponentRegistry& r) {
  r.add("Bba19_Run01", [] { return std::make_unique<Bba19_Run01>(); });
  addWalkers(r, {"Bba19_Run02", "Bba19_Run03"}, kWalk);
  r.add("Put19_Item01", [] { return std::make_unique<Put19_Item01>(); });
  r.add("Et_Run", [] { return std::make_unique<Et_Run>(); });
}

}  // namespace gu::stage19
