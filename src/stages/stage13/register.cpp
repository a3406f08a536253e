#include <memory>

#include "platform/scene/registry.h"
#include "stages/stage13/stage13.h"

namespace gu::stage13 {

void registerComponents(ComponentRegistry& registry) {
  registry.add<Muki_Touch>("Muki_Touch");
  registry.add<Bba13_Run01>("Bba13_Run01");
  registry.add("Bba13_Run02", [] { return std::make_unique<Walker>(kWalk); });
  registry.add("Bba13_Run03", [] { return std::make_unique<Walker>(kWalk); });
}

}  // namespace gu::stage13
