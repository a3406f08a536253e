#include "platform/assets/registry.h"
#include "stages/stage06/stage06.h"

namespace gu::stage06 {

namespace {
class Put06_Item01 : public Put06_Item {
 public:
  Put06_Item01() : Put06_Item(1) {}
};
class Put06_Item02 : public Put06_Item {
 public:
  Put06_Item02() : Put06_Item(2) {}
};
}  // namespace

void registerComponents(ComponentRegistry& r) {
  r.add<getItem06>("getItem06");
  r.add<Put06_Item01>("Put06_Item01");
  r.add<Put06_Item02>("Put06_Item02");
  r.add<Bba06_Run>("Bba06_Run");
}

}  // namespace gu::stage06
