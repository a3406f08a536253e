/*
 * Registers the button and the first woman under their own classes, and the other two women as
 * walkers in the kWalk style.
 */
#include <memory>

#include "platform/scene/registry.h"
#include "stage/families.h"
#include "stages/stage12/stage12.h"

namespace gu::stage12 {

void registerComponents(ComponentRegistry& registry) {
  registry.add<Koronda_Btn>("Koronda_Btn");
  registry.add<Bba12_Run01>("Bba12_Run01");
  addWalkers(registry, {"Bba12_Run02", "Bba12_Run03"}, kWalk);
}

}  // namespace gu::stage12
