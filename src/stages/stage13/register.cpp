#include "platform/assets/registry.h"

namespace gu::stage13 {

void registerComponents(ComponentRegistry&) {}

}  // namespace gu::stage13
