/*
 * One class serves the three slots, told apart by the number given to its constructor; the two
 * friends have types of their own.
 */
#include <memory>

#include "platform/assets/registry.h"
#include "stages/stage11/stage11.h"

namespace gu::stage11 {

void registerComponents(ComponentRegistry& r) {
  r.add("Put11_Item01", [] { return std::make_unique<Put11_Item>(1); });
  r.add("Put11_Item02", [] { return std::make_unique<Put11_Item>(2); });
  r.add("Put11_Item03", [] { return std::make_unique<Put11_Item>(3); });
  r.add<Bba11_Run02>("Bba11_Run02");
  r.add<Bba11_Run03>("Bba11_Run03");
}

}  // namespace gu::stage11
