#include "platform/assets/registry.h"

namespace gu::stage12 {

void registerComponents(ComponentRegistry&) {}

}  // namespace gu::stage12
