/*
 * Registers the quiz's two components under their own class names.
 */
#include "platform/scene/registry.h"
#include "stages/stage07/stage07.h"

namespace gu::stage07 {

void registerComponents(ComponentRegistry& registry) {
  registry.add<Answer07_Put>("Answer07_Put");
  registry.add<Bba07_Run>("Bba07_Run");
}

}  // namespace gu::stage07
