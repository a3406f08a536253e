/*
 * Points a component's sound field at the source of the first field in the scene with the same
 * clip. A visitor is passed through the fields of each component in scene order and keeps a
 * pointer to the first match, which joinSceneSource copies over the caller's source.
 */
#include "stages/stage10/scene_sound.h"

#include "platform/assets/registry.h"
#include "platform/core/engine.h"

namespace gu {

namespace {

// Visits a component's fields and remembers its first sound field with the wanted recipe.
class FirstSourceOf : public Fields {
 public:
  explicit FirstSourceOf(const std::string& clip) : clip_(clip) {}
  AudioSource* found = nullptr;

  void operator()(const char*, AudioSource& value) override {
    if (!found && value.clip == clip_) found = &value;
  }
  void operator()(const char*, int&) override {}
  void operator()(const char*, float&) override {}
  void operator()(const char*, bool&) override {}
  void operator()(const char*, std::string&) override {}
  void operator()(const char*, GameObject*&) override {}
  void operator()(const char*, SpriteRef&) override {}
  void operator()(const char*, Animator*&) override {}
  void operator()(const char*, Sprite*&) override {}

 private:
  // Held by reference, so the string given to the constructor must outlive the visitor.
  const std::string& clip_;
};

}  // namespace

void joinSceneSource(Component& self, AudioSource& source) {
  Scene* scene = self.engine().scene();
  if (!scene || source.clip.empty()) return;
  FirstSourceOf visitor(source.clip);
  for (auto& object : scene->objects()) {
    for (auto& component : object->components()) {
      component->fields(visitor);
      if (visitor.found) break;
    }
    if (visitor.found) break;
  }
  // If the caller's own field is the first match, it is the one the others join and stays as it
  // is.
  if (!visitor.found || visitor.found == &source) return;
  // Saved first, because the assignment below also overwrites loop and volume.
  AudioSource own = source;
  source = *visitor.found;
  source.loop = own.loop;
  source.volume = own.volume;
}

}  // namespace gu
