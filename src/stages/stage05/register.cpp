#include "platform/assets/registry.h"

namespace gu::stage05 {

void registerComponents(ComponentRegistry&) {}

}  // namespace gu::stage05
