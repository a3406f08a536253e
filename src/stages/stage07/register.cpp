#include "platform/assets/registry.h"

namespace gu::stage07 {

void registerComponents(ComponentRegistry&) {}

}  // namespace gu::stage07
