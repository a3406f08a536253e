/*
 * Registers the four stage 10 components under the same names as their classes.
 */
#include <memory>

#include "platform/scene/registry.h"
#include "stages/stage10/stage10.h"

namespace gu::stage10 {

void registerComponents(ComponentRegistry& r) {
  r.add<put10_Item>("put10_Item");
  r.add<Bba10_Run>("Bba10_Run");
  r.add<MagicHand_move>("MagicHand_move");
  r.add<Bba10_move>("Bba10_move");
}

}  // namespace gu::stage10
