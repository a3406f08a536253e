#include "platform/physics/physics.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/sprite.h"

namespace gu {

namespace {

struct WorldShape {
  Collider::Shape kind;
  Vec2 centre;
  Vec2 half;  // box
  float radius;
};

WorldShape worldShape(const Collider& c) {
  Vec3 p = c.object->position();
  Vec2 s = c.object->worldScale();
  if (c.followsClip) {
    const AnimPose& pose = c.object->pose();
    p = {p.x + pose.offset.x, p.y + pose.offset.y, p.z};
    s = {s.x * pose.scale.x, s.y * pose.scale.y};
  }
  float sx = std::fabs(s.x), sy = std::fabs(s.y);
  WorldShape out;
  out.kind = c.shape;
  out.centre = {p.x + c.offset.x * s.x, p.y + c.offset.y * s.y};
  out.half = {c.size.x * sx / 2, c.size.y * sy / 2};
  out.radius = c.radius * std::max(sx, sy);
  return out;
}

bool boxCircle(const WorldShape& box, const WorldShape& circle) {
  float dx = std::max(std::fabs(circle.centre.x - box.centre.x) - box.half.x, 0.0f);
  float dy = std::max(std::fabs(circle.centre.y - box.centre.y) - box.half.y, 0.0f);
  return dx * dx + dy * dy <= circle.radius * circle.radius;
}

bool shapesOverlap(const WorldShape& a, const WorldShape& b) {
  using K = Collider::Shape;
  if (a.kind == K::Box && b.kind == K::Box)
    return std::fabs(a.centre.x - b.centre.x) <= a.half.x + b.half.x &&
           std::fabs(a.centre.y - b.centre.y) <= a.half.y + b.half.y;
  if (a.kind == K::Circle && b.kind == K::Circle) {
    float dx = a.centre.x - b.centre.x, dy = a.centre.y - b.centre.y, r = a.radius + b.radius;
    return dx * dx + dy * dy <= r * r;
  }
  return a.kind == K::Box ? boxCircle(a, b) : boxCircle(b, a);
}

int drawOrder(const Collider& c) {
  return c.object->sprite() ? c.object->sprite()->order : 0;
}

template <class F>
void forEachShownCollider(const Scene& scene, F f) {
  for (auto& o : scene.objects())
    if (o->collider() && !o->isUi() && o->shownInHierarchy()) f(*o->collider());
}

}  // namespace

bool Collider::containsPoint(Vec2 p) const {
  WorldShape s = worldShape(*this);
  if (shape == Shape::Circle) {
    float dx = p.x - s.centre.x, dy = p.y - s.centre.y;
    return dx * dx + dy * dy <= s.radius * s.radius;
  }
  return std::fabs(p.x - s.centre.x) <= s.half.x && std::fabs(p.y - s.centre.y) <= s.half.y;
}

bool Collider::overlaps(const Collider& other) const {
  return shapesOverlap(worldShape(*this), worldShape(other));
}

Collider* overlapPoint(const Scene& scene, Vec2 world) {
  Collider* best = nullptr;
  forEachShownCollider(scene, [&](Collider& c) {
    if (!c.containsPoint(world)) return;
    // Scene order is increasing, so ">=" lets a later object of equal order win.
    if (!best || drawOrder(c) >= drawOrder(*best)) best = &c;
  });
  return best;
}

std::vector<Contact> TriggerContacts::update(const Scene& scene) {
  std::vector<Collider*> shown;
  forEachShownCollider(scene, [&](Collider& c) { shown.push_back(&c); });
  std::vector<WorldShape> shapes;
  shapes.reserve(shown.size());
  for (Collider* c : shown) shapes.push_back(worldShape(*c));

  std::set<std::pair<const Collider*, const Collider*>> now;
  std::vector<Contact> contacts;
  for (size_t i = 0; i < shown.size(); ++i) {
    for (size_t j = i + 1; j < shown.size(); ++j) {
      Collider* a = shown[i];
      Collider* b = shown[j];
      if (!a->trigger && !b->trigger) continue;
      if (a->object == b->object) continue;
      if (!shapesOverlap(shapes[i], shapes[j])) continue;
      auto key = std::pair<const Collider*, const Collider*>(a, b);
      now.insert(key);
      bool entered = !previous_.count(key);
      // Report with the trigger first; two triggers report once, the earlier as the trigger.
      if (a->trigger)
        contacts.push_back({a, b, entered});
      else
        contacts.push_back({b, a, entered});
    }
  }
  previous_ = std::move(now);
  return contacts;
}

}  // namespace gu
