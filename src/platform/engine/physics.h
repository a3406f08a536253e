#pragma once
// 2D queries over a scene's colliders. Only colliders of objects shown in the hierarchy count.
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/physics/collider.h"

namespace gu {

class Scene;

// A collider where it is this frame, in world units.
struct WorldShape {
  Collider::Shape kind;
  Vec2 centre;
  Vec2 half;  // box
  float radius;
};

// The collider under a world point. Where several overlap it, the one drawn on top wins: the
// highest sprite sorting order of its object (0 without a sprite), then the later object in
// scene order (drawn later, so on top) — a tap takes what the player sees.
Collider* overlapPoint(const Scene& scene, Vec2 world);

// Trigger contacts, evaluated once per frame: a pair of overlapping colliders of which at least
// one is a trigger is "entered" in its first frame and "stays" in every later frame.
class TriggerContacts {
 public:
  // This frame's contacts, valid until the next update.
  const std::vector<Contact>& update(const Scene& scene);
  void clear() { previous_.clear(); }

 private:
  using Key = std::pair<const Collider*, const Collider*>;
  void findOverlaps();  // pairs_ from shown_ and shapes_

  std::vector<Key> previous_;  // sorted
  // Reused every frame.
  std::vector<Collider*> shown_;
  std::vector<WorldShape> shapes_;
  // A shown collider's left edge (and its extent along y), kept beside its index so the sort
  // compares plain numbers.
  struct Edge {
    float left;
    float bottom, top;
    bool trigger;
    size_t index;  // into shown_ and shapes_
  };
  std::vector<Edge> edges_;  // sorted by left edge
  // Sorts by insertion within that many moves; false (every edge still there once) past them.
  static bool sortByInsertion(std::vector<Edge>& edges, size_t moves);
  std::vector<std::pair<size_t, size_t>> pairs_;
  std::vector<Key> now_;
  std::vector<Contact> contacts_;
};

}  // namespace gu
