#pragma once
// Small null-safe helpers for the scene objects scripts look up by name: a lookup that found
// nothing (content without that object) must not crash the game.
#include "platform/render/sprite.h"
#include "platform/scene/game_object.h"

namespace gu {

inline void hide(GameObject* o) {
  if (o) o->hide();
}
inline void show(GameObject* o) {
  if (o) o->show();
}
inline Sprite* imageOf(GameObject* o) {
  return o ? o->sprite() : nullptr;
}

}  // namespace gu
