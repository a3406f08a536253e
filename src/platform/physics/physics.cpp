#include "platform/physics/physics.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/sprite.h"

namespace gu {

namespace {

constexpr float kSlack = 1e-3f;  // world units

float extentX(const WorldShape& s) {
  return s.kind == Collider::Shape::Box ? s.half.x : s.radius;
}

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

const std::vector<Contact>& TriggerContacts::update(const Scene& scene) {
  shown_.clear();
  shapes_.clear();
  forEachShownCollider(scene, [&](Collider& c) {
    shown_.push_back(&c);
    shapes_.push_back(worldShape(c));
  });
  findOverlaps();

  // Kept from frame to frame, like the other lists: a thousand contacts would otherwise be a
  // fresh allocation every frame.
  contacts_.clear();
  now_.clear();
  for (auto [i, j] : pairs_) {
    Collider* a = shown_[i];
    Collider* b = shown_[j];
    auto key = std::pair<const Collider*, const Collider*>(a, b);
    now_.push_back(key);
    bool entered = !std::binary_search(previous_.begin(), previous_.end(), key);
    // Report with the trigger first; two triggers report once, the earlier as the trigger.
    if (a->trigger)
      contacts_.push_back({a, b, entered});
    else
      contacts_.push_back({b, a, entered});
  }
  std::sort(now_.begin(), now_.end());
  std::swap(previous_, now_);
  return contacts_;
}

void TriggerContacts::findOverlaps() {
  // Triggers against colliders sorted by their left edge: a trigger only looks at those whose
  // left edge lies within reach of its own extent, so a scene of a thousand objects costs little
  // more than its triggers.
  auto minX = [&](size_t i) { return shapes_[i].centre.x - extentX(shapes_[i]); };
  order_.resize(shown_.size());
  float widest = 0;
  for (size_t i = 0; i < order_.size(); ++i) {
    order_[i] = i;
    widest = std::max(widest, 2 * extentX(shapes_[i]));
  }
  std::sort(order_.begin(), order_.end(), [&](size_t a, size_t b) { return minX(a) < minX(b); });
  lefts_.resize(order_.size());
  for (size_t k = 0; k < order_.size(); ++k) lefts_[k] = minX(order_[k]);
  pairs_.clear();
  for (size_t t = 0; t < shown_.size(); ++t) {
    if (!shown_[t]->trigger) continue;
    // A little slack, so rounding never drops a pair whose edges just touch.
    float from = minX(t) - widest - kSlack, to = shapes_[t].centre.x + extentX(shapes_[t]) + kSlack;
    size_t k = size_t(std::lower_bound(lefts_.begin(), lefts_.end(), from) - lefts_.begin());
    for (; k < order_.size() && lefts_[k] <= to; ++k) {
      size_t c = order_[k];
      // Two triggers meet once, from the earlier one.
      if (c == t || (shown_[c]->trigger && c < t)) continue;
      if (shown_[c]->object == shown_[t]->object) continue;
      if (shapesOverlap(shapes_[t], shapes_[c])) pairs_.push_back(std::minmax(t, c));
    }
  }
  // Contacts come in scene order of the pair, as the game has always heard them.
  std::sort(pairs_.begin(), pairs_.end());
}

}  // namespace gu
