#pragma once
#include <string>

#include "platform/core/engine.h"

namespace gu {

// "stage01", "stage02", ... for a floor's number; "" for any other value.
std::string stageSceneName(int stage);

// Load a scene, then release assets no longer in use and collect garbage.
void changeSceneWithCleanUp(Engine& engine, const std::string& scene);

}  // namespace gu
