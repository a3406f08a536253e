#include <memory>

#include "platform/scene/registry.h"
#include "stages/stage04/stage04.h"

namespace gu::stage04 {

void registerComponents(ComponentRegistry& r) {
  // Slot 1 writes the input lock's value to the log at every use.
  r.add("Put04_Item01", [] { return std::make_unique<Put04Item>(1, PutItem::Style{true}); });
  r.add("Put04_Item02", [] { return std::make_unique<Put04Item>(2); });
  r.add("Put04_Item03", [] { return std::make_unique<Put04Item>(3); });
  r.add("Bba04_Run", [] { return std::make_unique<Bba04Run>(); });
}

}  // namespace gu::stage04
