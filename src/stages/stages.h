#pragma once
#include "platform/assets/registry.h"

namespace gu {

// The components of every stage that has its own scripts (each stage's folder registers its own).
void registerStageComponents(ComponentRegistry& registry);

}  // namespace gu
