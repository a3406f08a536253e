/*
 * Turns a stage number into its scene name, 7 giving "stage07" and 21 an empty string, and loads
 * scenes with clean-up.
 */
#include "menus/scene_change.h"

namespace gu {

std::string stageSceneName(int stage) {
  if (stage < 1 || stage > 20) return "";
  return std::string("stage") + (stage < 10 ? "0" : "") + std::to_string(stage);
}

void changeSceneWithCleanUp(Engine& engine, const std::string& scene) {
  engine.loadScene(scene);
  engine.releaseUnusedAssets();
  engine.collectGarbage();
}

}  // namespace gu
