/*
 * Registers the stage's shop, throw and walk components by name; the second and third women share
 * the plain walker.
 */
#include <memory>

#include "platform/scene/registry.h"
#include "stage/families.h"
#include "stages/stage14/stage14.h"

namespace gu::stage14 {

void registerComponents(ComponentRegistry& r) {
  r.add<getItem14>("getItem14");
  r.add<put14_Item1>("put14_Item1");
  r.add<Bba14_Run01>("Bba14_Run01");
  addWalkers(r, {"Bba14_Run02", "Bba14_Run03"}, kWalk);
}

}  // namespace gu::stage14
