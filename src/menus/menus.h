#pragma once
#include "platform/scene/registry.h"

namespace gu {

// Title, stage select, leaving buttons, game over, ending and floor indicators.
void registerMenuComponents(ComponentRegistry& registry);

}  // namespace gu
