#pragma once
// A scene object: name, tag, shown flag, place in the hierarchy, local transform, and the parts
// the engine knows (sprite, text, collider, animator, button, UI events, camera) plus the game's
// components. Objects under a canvas root live in canvas pixels (origin top-left, y down);
// all others live in world units (y up).
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace gu {

class Component;
class Scene;
struct Sprite;
struct Text;
struct Collider;
class Animator;
struct Button;
struct UiEvents;
struct Camera;

struct Transform {
  Vec3 position;
  Vec3 scale{1, 1, 1};
  Vec3 rotation;  // Euler angles in degrees; 2D drawing uses z
};

// What an animation clip adds on top of the transform when the object is drawn.
struct AnimPose {
  Vec2 offset;
  Vec2 scale{1, 1};
  float rotation = 0;
  float alpha = 1;
};

class GameObject {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  Scene& scene() const { return scene_; }

  // Shown flags: shown() is the object's own flag; shownInHierarchy() also needs every parent.
  bool shown() const { return shown_; }
  bool shownInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (!o->shown_) return false;
    return true;
  }
  void show() { setShown(true); }
  void hide() { setShown(false); }
  void setShown(bool shown);
  void hideWithChildren();

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  GameObject* findChild(const std::string& name) const;  // any depth, shown or not
  bool isUi() const { return ui_; }
  bool isCanvasRoot() const { return canvasRoot_; }

  // Local transform, relative to the parent.
  Transform& local() { return local_; }
  const Transform& local() const { return local_; }
  Vec3 localPosition() const { return local_.position; }
  void setLocalPosition(Vec3 p) { local_.position = p; }
  Vec3 localScale() const { return local_.scale; }
  void setLocalScale(Vec3 s) { local_.scale = s; }
  Vec3 rotation() const { return local_.rotation; }
  void setRotation(Vec3 euler) { local_.rotation = euler; }

  // World transform (canvas pixels for UI objects). Inline: the draw list asks them of every
  // object every frame, and most objects sit at the top of their scene or canvas.
  Vec3 position() const {
    if (!parent_ || parent_->canvasRoot_ || canvasRoot_) return local_.position;
    return nestedPosition();
  }
  void setPosition(Vec3 world);
  Vec2 worldScale() const {
    Vec2 s{local_.scale.x, local_.scale.y};
    for (const GameObject* p = parent_; p && !p->canvasRoot_; p = p->parent_) {
      s.x *= p->local_.scale.x;
      s.y *= p->local_.scale.y;
    }
    return s;
  }
  float worldRotation() const {
    float r = local_.rotation.z;
    for (const GameObject* p = parent_; p && !p->canvasRoot_; p = p->parent_)
      r += p->local_.rotation.z;
    return r;
  }

  Sprite* sprite() const { return sprite_.get(); }
  Text* text() const { return text_.get(); }
  Collider* collider() const { return collider_.get(); }
  Animator* animator() const { return animator_.get(); }
  Button* button() const { return button_.get(); }
  UiEvents* events() const { return events_.get(); }
  Camera* camera() const { return camera_.get(); }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <class T>
  T* component() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }

  // Parts are added by the scene loader (an existing part is returned as it is).
  Sprite& addSprite();
  Text& addText();
  Collider& addCollider();
  Button& addButton();
  UiEvents& addEvents();
  Camera& addCamera();
  void setAnimator(std::shared_ptr<Animator> animator);
  void makeCanvasRoot() { canvasRoot_ = ui_ = true; }

  AnimPose& pose() { return pose_; }
  const AnimPose& pose() const { return pose_; }
  int sceneIndex() const { return sceneIndex_; }

 private:
  friend class Scene;
  friend class SceneBuilder;
  Vec3 nestedPosition() const;
  Scene& scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool shown_ = true;
  bool ui_ = false;
  bool canvasRoot_ = false;
  int sceneIndex_ = 0;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  Transform local_;
  AnimPose pose_;
  std::unique_ptr<Sprite> sprite_;
  std::unique_ptr<Text> text_;
  std::unique_ptr<Collider> collider_;
  // Shared only so that the object needs no animator to let it go: the animator, which poses
  // objects, is defined above them.
  std::shared_ptr<Animator> animator_;
  std::unique_ptr<Button> button_;
  std::unique_ptr<UiEvents> events_;
  std::unique_ptr<Camera> camera_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace gu
