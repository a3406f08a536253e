/*
 * Registers the stage's components; the two item entries share one class and differ in the slot
 * number given to the constructor.
 */
#include <memory>

#include "platform/scene/registry.h"
#include "stages/stage06/stage06.h"

namespace gu::stage06 {

void registerComponents(ComponentRegistry& r) {
  r.add("Put06_Item01", [] { return std::make_unique<Put06_Item>(1); });
  r.add("Put06_Item02", [] { return std::make_unique<Put06_Item>(2); });
  r.add("Bba06_Run", [] { return std::make_unique<Bba06_Run>(); });
}

}  // namespace gu::stage06
