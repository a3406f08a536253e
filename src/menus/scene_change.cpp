/*
 * Builds a floor's scene name from its number, and follows a scene load with a clean-up.
 */
#include "menus/scene_change.h"

#include "state/floors.h"

namespace gu {

std::string stageSceneName(int stage) {
  return isFloor(stage) ? "stage" + floorDigits(stage) : "";
}

void changeSceneWithCleanUp(EngineView& engine, const std::string& scene) {
  engine.loadScene(scene);
  engine.releaseUnusedAssets();
  engine.collectGarbage();
}

}  // namespace gu
