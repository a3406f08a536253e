/*
 * Registers the ring test's component and the three old women, who are walkers sharing the style
 * kWalk.
 */
#include <memory>

#include "platform/scene/registry.h"
#include "stage/families.h"
#include "stages/stage13/stage13.h"

namespace gu::stage13 {

void registerComponents(ComponentRegistry& registry) {
  registry.add<Muki_Touch>("Muki_Touch");
  addWalkers(registry, {"Bba13_Run01", "Bba13_Run02", "Bba13_Run03"}, kWalk);
}

}  // namespace gu::stage13
