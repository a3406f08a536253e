#include "platform/assets/registry.h"
#include "stages/stage19/stage19.h"

namespace gu::stage19 {

void registerComponents(ComponentRegistry& r) {
  r.add<getItem19>("getItem19");
  r.add<Bba19_Run01>("Bba19_Run01");
  r.add<Bba19_Run>("Bba19_Run02");
  r.add<Bba19_Run>("Bba19_Run03");
  r.add<Put19_Item01>("Put19_Item01");
  r.add<Et_Run>("Et_Run");
}

}  // namespace gu::stage19
