#include "platform/engine/physics.h"

#include <algorithm>
#include <cmath>

#include "platform/render/sprite.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace gu {

namespace {

constexpr float kSlack = 1e-3f;  // world units

float extentX(const WorldShape& s) {
  return s.kind == Collider::Shape::Box ? s.half.x : s.radius;
}

// How far a collider reaches up and down from its centre; a circle's radius counts whatever its
// sign, as the overlap tests only ever square it.
float extentY(const WorldShape& s) {
  return s.kind == Collider::Shape::Box ? s.half.y : std::fabs(s.radius);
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

bool TriggerContacts::sortByInsertion(std::vector<Edge>& edges, size_t moves) {
  for (size_t i = 1; i < edges.size(); ++i) {
    Edge e = edges[i];
    size_t j = i;
    for (; j > 0 && e.left < edges[j - 1].left; --j) {
      if (moves-- == 0) {
        edges[j] = e;  // still every edge once
        return false;
      }
      edges[j] = edges[j - 1];
    }
    edges[j] = e;
  }
  return true;
}

void TriggerContacts::findOverlaps() {
  // Triggers against colliders sorted by their left edge: a trigger only looks at those whose
  // left edge lies within reach of its own extent, and passes over at once those wholly above or
  // below it, so a scene of a thousand objects costs little more than its triggers.
  //
  // Colliders move little from one frame to the next, so last frame's order with this frame's
  // edges is nearly sorted and insertion puts it right in a few steps. Another number of
  // colliders, or ones that moved about, are sorted afresh.
  bool fresh = edges_.size() != shown_.size();
  if (fresh) {
    edges_.resize(shown_.size());
    for (size_t i = 0; i < edges_.size(); ++i) edges_[i].index = i;
  }
  float widest = 0;
  for (Edge& e : edges_) {
    const WorldShape& shape = shapes_[e.index];
    float extent = extentX(shape), height = extentY(shape);
    e.left = shape.centre.x - extent;
    e.bottom = shape.centre.y - height;
    e.top = shape.centre.y + height;
    e.trigger = shown_[e.index]->trigger;
    widest = std::max(widest, 2 * extent);
  }
  if (fresh || !sortByInsertion(edges_, 4 * edges_.size()))
    std::sort(edges_.begin(), edges_.end(),
              [](const Edge& a, const Edge& b) { return a.left < b.left; });
  pairs_.clear();
  for (size_t t = 0; t < shown_.size(); ++t) {
    if (!shown_[t]->trigger) continue;
    const WorldShape& shape = shapes_[t];
    float extent = extentX(shape), height = extentY(shape);
    // A little slack, so rounding never drops a pair whose edges just touch.
    float from = shape.centre.x - extent - widest - kSlack, to = shape.centre.x + extent + kSlack;
    float below = shape.centre.y - height - kSlack, above = shape.centre.y + height + kSlack;
    auto k = std::lower_bound(edges_.begin(), edges_.end(), from,
                              [](const Edge& e, float x) { return e.left < x; });
    for (; k != edges_.end() && k->left <= to; ++k) {
      if (k->bottom > above || k->top < below) continue;
      size_t c = k->index;
      // Two triggers meet once, from the earlier one.
      if (c == t || (k->trigger && c < t)) continue;
      if (shown_[c]->object == shown_[t]->object) continue;
      if (shapesOverlap(shape, shapes_[c])) pairs_.push_back(std::minmax(t, c));
    }
  }
  // Contacts come in scene order of the pair, as the game has always heard them.
  std::sort(pairs_.begin(), pairs_.end());
}

}  // namespace gu
