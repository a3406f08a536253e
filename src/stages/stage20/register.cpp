#include "platform/assets/registry.h"

namespace gu::stage20 {

void registerComponents(ComponentRegistry&) {}

}  // namespace gu::stage20
