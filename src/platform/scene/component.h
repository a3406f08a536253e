#pragma once
// A game behaviour attached to a scene object. The engine calls its steps:
//   sceneStart  when its scene starts (or when its object is first shown), before any set-up;
//   setUp       once, before its first frame step;
//   frame       every frame while its object is shown in the hierarchy;
//   destroyed   when its scene is replaced (only if sceneStart ran);
//   pointer*    pointer down / drag (every held frame) / release on its object's collider;
//   trigger*    a collider entering or staying in its object's trigger (or its object's
//               collider entering or staying in another's trigger).
// Scene-settable fields are declared once in fields(); public handlers for UI bindings in
// handlers(); the names it looks up while running in lookups().
#include <string>
#include <vector>

#include "platform/scene/game_object.h"

namespace gu {

class EngineView;
class Fields;
class Handlers;
class Lookups;
struct Collider;

class Component {
 public:
  virtual ~Component() = default;

  virtual void fields(Fields&) {}
  virtual void handlers(Handlers&) {}
  // Names it looks up while running (objects, tags, animator parameters), checked at load.
  virtual void lookups(Lookups&) {}

  virtual void sceneStart() {}
  virtual void setUp() {}
  virtual void frame() {}
  virtual void destroyed() {}
  virtual void pointerDown() {}
  virtual void pointerDrag() {}
  virtual void pointerUp() {}
  virtual void triggerEnter(Collider&) {}
  virtual void triggerStay(Collider&) {}

  GameObject& object() const { return *object_; }
  EngineView& engine() const { return *engine_; }
  const std::string& typeName() const { return typeName_; }

  // The shown object of that name, as EngineView::find, for a name the component declared in
  // lookups(); an undeclared name is a content fault (an error in tests).
  GameObject* find(const std::string& name) const;
  // Set by the scene loader: the object names lookups() declared.
  void setDeclaredObjects(std::vector<std::string> names) { declaredObjects_ = std::move(names); }

 private:
  friend class Scene;
  friend class SceneBuilder;
  GameObject* object_ = nullptr;
  EngineView* engine_ = nullptr;
  std::string typeName_;
  std::vector<std::string> declaredObjects_;
  bool awoken_ = false;
  bool started_ = false;
};

}  // namespace gu
