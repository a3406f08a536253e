/*
 * Registers the tap counter and her walker under their own class names.
 */
#include "platform/scene/registry.h"
#include "stages/stage05/stage05.h"

namespace gu::stage05 {

void registerComponents(ComponentRegistry& registry) {
  registry.add<Renda>("Renda");
  registry.add<Bba05_Run>("Bba05_Run");
}

}  // namespace gu::stage05
