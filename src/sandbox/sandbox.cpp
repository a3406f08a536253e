/*
 * Registers the sandbox components by name and implements what they do each frame or when a
 * handler is called. In SpringBack, Grab and Let_Go switch held_, which decides whether frame may
 * pull the object back to the place setUp stored.
 */
#include "sandbox/sandbox.h"

#include "platform/anim/animator.h"
#include "platform/physics/collider.h"
#include "platform/scene/engine_view.h"
#include "platform/services/log.h"

namespace gu::sandbox {

void registerComponents(ComponentRegistry& r) {
  r.add<TapLog>("TapLog");
  r.add<PlaySound>("PlaySound");
  r.add<SpringBack>("SpringBack");
  r.add<ToggleFlag>("ToggleFlag");
  r.add<Spin>("Spin");
  r.add<PlayOnStart>("PlayOnStart");
}

void TapLog::frame() {
  if (!engine().pointerWentDown()) return;
  if (Collider* hit = engine().overlapPoint(engine().screenToWorld(engine().pointerPosition())))
    engine().log().write(hit->object->tag());
}

void SpringBack::setUp() {
  home_ = object().position();
}

void SpringBack::frame() {
  if (held_) return;
  Vec3 p = object().position();
  // The cap at 1 keeps a long frame from overshooting home: at speed 12, 0.05 s covers 0.6 of the
  // remaining way, while 0.1 s would give 1.2.
  float k = std::min(1.0f, speed * engine().frameTime());
  object().setPosition({p.x + (home_.x - p.x) * k, p.y + (home_.y - p.y) * k, 0});
}

void SpringBack::Grab() {
  held_ = true;
}

void SpringBack::Follow() {
  Vec2 at = engine().pointerPosition();
  object().setPosition({at.x, at.y, 0});
}

void SpringBack::Let_Go() {
  held_ = false;
}

void ToggleFlag::Toggle() {
  if (target) target->setBool(flag, !target->getBool(flag));
}

void Spin::frame() {
  Vec3 r = object().rotation();
  r.z += degrees_per_second * engine().frameTime();
  object().setRotation(r);
}

}  // namespace gu::sandbox
