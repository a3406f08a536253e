#include <memory>

#include "platform/scene/registry.h"
#include "stages/stage15/stage15.h"

namespace gu::stage15 {

void registerComponents(ComponentRegistry& r) {
  r.add<getItem15>("getItem15");
  r.add("Put15_Item01", [] { return std::make_unique<Put15_Item>(1); });
  r.add("Put15_Item02", [] { return std::make_unique<Put15_Item>(2); });
  r.add("Put15_Item03", [] { return std::make_unique<Put15_Item>(3); });
  r.add<Bba15_Run01>("Bba15_Run01");
  r.add("Bba15_Run02", [] { return std::make_unique<Walker>(stage15::kWalk); });
  r.add("Bba15_Run03", [] { return std::make_unique<Walker>(stage15::kWalk); });
}

}  // namespace gu::stage15
