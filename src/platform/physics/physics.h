#pragma once
// 2D queries over a scene's colliders. Only colliders of objects shown in the hierarchy count.
#include <set>
#include <utility>
#include <vector>

#include "platform/physics/collider.h"

namespace gu {

class Scene;

// The collider under a world point. Where several overlap it, the one drawn on top wins: the
// highest sprite sorting order of its object (0 without a sprite), then the later object in
// scene order (drawn later, so on top) — a tap takes what the player sees.
Collider* overlapPoint(const Scene& scene, Vec2 world);

// Trigger contacts, evaluated once per frame: a pair of overlapping colliders of which at least
// one is a trigger is "entered" in its first frame and "stays" in every later frame.
class TriggerContacts {
 public:
  std::vector<Contact> update(const Scene& scene);
  void clear() { previous_.clear(); }

 private:
  std::set<std::pair<const Collider*, const Collider*>> previous_;
};

}  // namespace gu
