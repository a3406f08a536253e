#pragma once
// Box and circle colliders in world units. They follow their object's world position and scale
// (rotation is not applied: boxes stay axis-aligned). A trigger collider reports contacts; a
// solid one is found by point queries and contacts with triggers. One that follows its clip also
// moves and scales with what its object's animation adds when drawn, for an object whose clip
// carries it along a route.
#include <vector>

#include "platform/core/math.h"

namespace gu {

class GameObject;

struct Collider {
  enum class Shape { Box, Circle };
  Shape shape = Shape::Box;
  Vec2 size{1, 1};      // box
  float radius = 0.5f;  // circle
  Vec2 offset;
  bool trigger = false;
  bool followsClip = false;
  GameObject* object = nullptr;

  bool containsPoint(Vec2 world) const;
  bool overlaps(const Collider& other) const;
};

// A trigger contact reported this frame: `trigger` is the trigger collider, `other` the one in it.
struct Contact {
  Collider* trigger;
  Collider* other;
  bool entered;  // first frame of the contact (enter), else stay
};

}  // namespace gu
