#pragma once
#include "platform/scene/registry.h"

namespace gu {

// The components of every stage that has its own scripts (each stage's folder registers its own).
void registerStageComponents(ComponentRegistry& registry);

}  // namespace gu
