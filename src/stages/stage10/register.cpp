#include "platform/assets/registry.h"

namespace gu::stage10 {

void registerComponents(ComponentRegistry&) {}

}  // namespace gu::stage10
