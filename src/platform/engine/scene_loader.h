#pragma once
// Builds scenes from their files: assets/scenes/<name>.json, with prefabs from assets/prefabs/
// included by path and overridden by object name. Every fault is a LoadError naming the file
// and the JSON pointer of the bad value. The format is described in docs/scenes.md.
#include <map>
#include <memory>
#include <string>

#include "platform/anim/anim_loading.h"
#include "platform/assets/asset_root.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"

namespace gu {

class Engine;

class SceneLibrary {
 public:
  SceneLibrary(const AssetRoot& assets, const ComponentRegistry& registry)
      : assets_(assets), registry_(registry) {}

  // Builds the scene `name` (file scenes/<name>.json) for `engine` (may be null for checks).
  std::unique_ptr<Scene> build(const std::string& name, Engine* engine);
  // Builds a scene from JSON already in memory; `file` names it in errors.
  std::unique_ptr<Scene> buildFrom(const Json& scene, const std::string& file,
                                   const std::string& name, Engine* engine);

  std::shared_ptr<const AnimController> controller(const std::string& rel);
  // The controller as one object plays it (sprite set, reaction flags); `file` and `place`
  // locate the object's animator in messages.
  std::shared_ptr<const AnimController> controller(const std::string& rel,
                                                   const AnimVariant& variant,
                                                   const std::string& file,
                                                   const std::string& place);
  void clear() { controllers_.clear(); }

 private:
  const AssetRoot& assets_;
  const ComponentRegistry& registry_;
  std::map<std::string, std::shared_ptr<const AnimController>> controllers_;
};

}  // namespace gu
