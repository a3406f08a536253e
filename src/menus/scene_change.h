#pragma once
#include <string>

#include "platform/scene/engine_view.h"

namespace gu {

// "stage01", "stage02", ... for a floor's number; "" for any other value.
std::string stageSceneName(int stage);

// Load a scene, then release assets no longer in use and collect garbage.
void changeSceneWithCleanUp(EngineView& engine, const std::string& scene);

}  // namespace gu
