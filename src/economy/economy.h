#pragma once
#include "platform/scene/registry.h"

namespace gu {

// The coin display, the coin and hint videos, and the advert placements.
void registerEconomyComponents(ComponentRegistry& registry);

}  // namespace gu
