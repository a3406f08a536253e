/*
 * Registers the stage's components by name. One item class serves slots 1 to 3, the first woman
 * has her own class, and the other two share the plain walker.
 */
#include <memory>

#include "platform/scene/registry.h"
#include "stage/families.h"
#include "stages/stage17/stage17.h"

namespace gu::stage17 {

void registerComponents(ComponentRegistry& r) {
  r.add<getItem17>("getItem17");
  r.add("Put17_Item01", [] { return std::make_unique<Put17_Item>(1); });
  r.add("Put17_Item02", [] { return std::make_unique<Put17_Item>(2); });
  r.add("Put17_Item03", [] { return std::make_unique<Put17_Item>(3); });
  r.add<Bba17_Run01>("Bba17_Run01");
  addWalkers(r, {"Bba17_Run02", "Bba17_Run03"}, kWalk);
}

}  // namespace gu::stage17
