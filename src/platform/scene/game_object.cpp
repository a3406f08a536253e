/*
 * Creates a scene object's parts on demand and converts between local and world positions. Each
 * add call makes its part the first time and returns the same one afterwards. nestedPosition
 * scales, rotates and then shifts by the parent's transform; setPosition undoes this in reverse
 * order, so the two must change together.
 */
#include "platform/scene/game_object.h"

#include "platform/input/ui_parts.h"
#include "platform/physics/collider.h"
#include "platform/render/sprite.h"
#include "platform/render/text.h"
#include "platform/scene/component.h"

namespace gu {

GameObject::GameObject(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)) {}
// Defined here because unique_ptr needs the complete part types to delete them.
GameObject::~GameObject() = default;

template <class T>
static T& ensure(std::unique_ptr<T>& part) {
  if (!part) part = std::make_unique<T>();
  return *part;
}

Sprite& GameObject::addSprite() {
  return ensure(sprite_);
}
Text& GameObject::addText() {
  return ensure(text_);
}
Collider& GameObject::addCollider() {
  Collider& c = ensure(collider_);
  c.object = this;
  return c;
}
Button& GameObject::addButton() {
  return ensure(button_);
}
UiEvents& GameObject::addEvents() {
  return ensure(events_);
}
Camera& GameObject::addCamera() {
  return ensure(camera_);
}
void GameObject::setAnimator(std::shared_ptr<Animator> animator) {
  animator_ = std::move(animator);
}

void GameObject::setShown(bool shown) {
  shown_ = shown;
}

// Clears each descendant's own flag, so showing this object again does not bring them back.
void GameObject::hideWithChildren() {
  shown_ = false;
  for (GameObject* child : children_) child->hideWithChildren();
}

// Depth first: a match anywhere below the first child wins over the second child itself.
GameObject* GameObject::findChild(const std::string& name) const {
  for (GameObject* child : children_) {
    if (child->name_ == name) return child;
    if (GameObject* deeper = child->findChild(name)) return deeper;
  }
  return nullptr;
}

Vec3 GameObject::nestedPosition() const {
  Vec3 base = parent_->position();
  Vec2 ps = parent_->worldScale();
  Vec2 offset = rotateDegrees({local_.position.x * ps.x, local_.position.y * ps.y},
                              ui_ ? -parent_->worldRotation() : parent_->worldRotation());
  return {base.x + offset.x, base.y + offset.y, base.z + local_.position.z};
}

void GameObject::setPosition(Vec3 world) {
  if (!parent_ || parent_->canvasRoot_ || canvasRoot_) {
    local_.position = world;
    return;
  }
  Vec3 base = parent_->position();
  Vec2 ps = parent_->worldScale();
  Vec2 d = rotateDegrees({world.x - base.x, world.y - base.y},
                         ui_ ? parent_->worldRotation() : -parent_->worldRotation());
  // With an unrotated parent at x 10 and scale 2, world x 16 is stored as 6 / 2 = 3. A zero scale
  // cannot be divided out, so that axis becomes 0.
  local_.position = {ps.x != 0 ? d.x / ps.x : 0, ps.y != 0 ? d.y / ps.y : 0, world.z - base.z};
}

}  // namespace gu
