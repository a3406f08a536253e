#pragma once
// A loaded scene: its objects in scene order (depth-first, parents before children), the
// components in the same order, and the main camera.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/scene/game_object.h"

namespace gu {

class EngineView;
class Component;

class Scene {
 public:
  Scene(std::string name, EngineView* engine);
  ~Scene();

  const std::string& name() const { return name_; }
  EngineView* engine() const { return engine_; }

  // Appends an object; parents must be created before their children.
  GameObject& create(const std::string& name, GameObject* parent);
  Component& attach(GameObject& object, std::unique_ptr<Component> component,
                    const std::string& typeName);

  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  const std::vector<Component*>& components() const { return components_; }

  // The first object of that name shown in the hierarchy, in scene order; hidden ones are not
  // found.
  GameObject* find(const std::string& name) const;
  // The first object of that name, shown or not (for references written in the scene).
  GameObject* findAny(const std::string& name) const;

  // Sounds the scene names once ("sounds": {"bgm": ...}) for several scripts to share: every
  // field set to "@bgm" drives this one source.
  std::map<std::string, AudioSource>& sharedSounds() { return sharedSounds_; }

  GameObject* mainCamera() const { return mainCamera_; }
  void setMainCamera(GameObject* camera) { mainCamera_ = camera; }

  // Steps, in the order the frame loop calls them.
  void startShown();          // sceneStart of every component shown at load
  void setUpAndFrameShown();  // set-up where due, then the frame step, in scene order
  void destroyStarted();      // destruction step of every component that was started
  // Runs sceneStart/setUp for a component whose object became shown late.
  static void wake(Component& c);

 private:
  std::string name_;
  EngineView* engine_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;
  GameObject* mainCamera_ = nullptr;
  std::map<std::string, AudioSource> sharedSounds_;
};

}  // namespace gu
