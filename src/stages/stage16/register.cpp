#include "platform/assets/registry.h"

namespace gu::stage16 {

void registerComponents(ComponentRegistry&) {}

}  // namespace gu::stage16
