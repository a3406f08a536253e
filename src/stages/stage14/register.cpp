#include <memory>

#include "platform/scene/registry.h"
#include "stages/stage14/stage14.h"

namespace gu::stage14 {

void registerComponents(ComponentRegistry& r) {
  r.add<getItem14>("getItem14");
  r.add<put14_Item1>("put14_Item1");
  r.add<Bba14_Run01>("Bba14_Run01");
  r.add("Bba14_Run02", [] { return std::make_unique<Walker>(stage14::kWalk); });
  r.add("Bba14_Run03", [] { return std::make_unique<Walker>(stage14::kWalk); });
}

}  // namespace gu::stage14
