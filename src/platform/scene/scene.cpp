/*
 * Builds a scene's object tree and drives its components through their lifecycle. Each object owns
 * its components, while the scene keeps one flat list of pointers to them, ordered by object
 * index, which the steps walk. The awoken and started flags on a component make sceneStart and
 * setUp run once each, in that order, whichever step first finds the object shown.
 */
#include "platform/scene/scene.h"

#include "platform/input/ui_parts.h"
#include "platform/physics/collider.h"
#include "platform/render/sprite.h"
#include "platform/render/text.h"
#include "platform/scene/component.h"

namespace gu {

Scene::Scene(std::string name, EngineView* engine) : name_(std::move(name)), engine_(engine) {}
Scene::~Scene() = default;

GameObject& Scene::create(const std::string& name, GameObject* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, name));
  GameObject& object = *objects_.back();
  object.sceneIndex_ = int(objects_.size()) - 1;
  if (parent) {
    object.parent_ = parent;
    object.ui_ = parent->ui_;
    parent->children_.push_back(&object);
  }
  return object;
}

Component& Scene::attach(GameObject& object, std::unique_ptr<Component> component,
                         const std::string& typeName) {
  component->object_ = &object;
  component->engine_ = engine_;
  component->typeName_ = typeName;
  Component& ref = *component;
  object.components_.push_back(std::move(component));
  // Keep scene order: components of later objects come after those of earlier ones.
  auto pos = components_.end();
  // Equal indices stop the walk, so components of one object keep their attach order. With indices
  // 0, 2, 2 in the list, a component of object 1 lands second.
  while (pos != components_.begin() && (*(pos - 1))->object_->sceneIndex_ > object.sceneIndex_)
    --pos;
  components_.insert(pos, &ref);
  return ref;
}

GameObject* Scene::find(const std::string& name) const {
  for (auto& o : objects_)
    if (o->name() == name && o->shownInHierarchy()) return o.get();
  return nullptr;
}

GameObject* Scene::findAny(const std::string& name) const {
  for (auto& o : objects_)
    if (o->name() == name) return o.get();
  return nullptr;
}

void Scene::startShown() {
  // An index stays usable if sceneStart attaches components, whereas that insertion could
  // invalidate an iterator.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (!c->awoken_ && c->object_->shownInHierarchy()) {
      c->awoken_ = true;
      c->sceneStart();
    }
  }
}

void Scene::wake(Component& c) {
  if (!c.awoken_) {
    // Set before the call, so a nested wake of the same component cannot run sceneStart twice.
    c.awoken_ = true;
    c.sceneStart();
  }
  if (!c.started_) {
    c.started_ = true;
    c.setUp();
  }
}

void Scene::setUpAndFrameShown() {
  // Set-up of everything due first, so that a component's set-up runs before any frame step of
  // the frame in which its scene started.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (!c->started_ && c->object_->shownInHierarchy()) wake(*c);
  }
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (!c->object_->shownInHierarchy()) continue;
    if (!c->started_) wake(*c);  // shown by an earlier frame step this frame
    c->frame();
  }
}

void Scene::destroyStarted() {
  // Tests awoken_, not started_: a component that had sceneStart but not yet setUp is destroyed
  // too.
  for (Component* c : components_)
    if (c->awoken_) c->destroyed();
}

}  // namespace gu
