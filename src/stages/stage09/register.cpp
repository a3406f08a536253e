#include "platform/assets/registry.h"
#include "stages/stage09/stage09.h"

namespace gu::stage09 {

void registerComponents(ComponentRegistry& r) {
  r.add<getItem09>("getItem09");
  r.add<Bba09_Run>("Bba09_Run");
}

}  // namespace gu::stage09
