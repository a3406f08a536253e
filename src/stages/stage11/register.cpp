#include <memory>

#include "platform/scene/registry.h"
#include "stage/families.h"
#include "stages/stage11/stage11.h"

namespace gu::stage11 {

void registerComponents(ComponentRegistry& r) {
  // The plain shop; the first old woman is the shared walker, ending each reaction after 1.0 s.
  addFamily(
      r,
      {"getItem11", {nullptr, nullptr, nullptr}, "Bba11_Run01", {}, {}, {false, kFirstReaction}});
  r.add("Put11_Item01", [] { return std::make_unique<Put11_Item>(1); });
  r.add("Put11_Item02", [] { return std::make_unique<Put11_Item>(2); });
  r.add("Put11_Item03", [] { return std::make_unique<Put11_Item>(3); });
  r.add<Bba11_Run02>("Bba11_Run02");
  r.add<Bba11_Run03>("Bba11_Run03");
}

}  // namespace gu::stage11
