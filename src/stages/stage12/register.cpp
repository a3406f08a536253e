#include <memory>

#include "platform/scene/registry.h"
#include "stages/stage12/stage12.h"

namespace gu::stage12 {

void registerComponents(ComponentRegistry& registry) {
  registry.add<Koronda_Btn>("Koronda_Btn");
  registry.add<Bba12_Run01>("Bba12_Run01");
  registry.add("Bba12_Run02", [] { return std::make_unique<Walker>(kWalk); });
  registry.add("Bba12_Run03", [] { return std::make_unique<Walker>(kWalk); });
}

}  // namespace gu::stage12
