/*
 * Ties the names of the swatter and UFO scripts to their components.
 */
#include <memory>

#include "platform/scene/registry.h"
#include "stages/stage20/stage20.h"

namespace gu::stage20 {

void registerComponents(ComponentRegistry& r) {
  r.add<Attach_Ufo>("Attach_Ufo");
  r.add<Ufo_Run>("Ufo_Run");
}

}  // namespace gu::stage20
