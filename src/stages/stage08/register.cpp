/*
 * Registers the pile handler and the walker under their own class names.
 */
#include "platform/scene/registry.h"
#include "stages/stage08/stage08.h"

namespace gu::stage08 {

void registerComponents(ComponentRegistry& r) {
  r.add<Touch08_Item>("Touch08_Item");
  r.add<Bba08_Run>("Bba08_Run");
}

}  // namespace gu::stage08
