#pragma once
// UI buttons and pointer-event bindings of a UI image, wired in the scene to components' public
// handlers by name.
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/audio.h"

#include "platform/render/sprite.h"

namespace gu {

using Handler = std::function<void()>;

struct BoundHandler {
  std::string name;  // "Component.method", for messages
  Handler call;
};

struct Button {
  std::vector<BoundHandler> click;
  SpriteRef pressedSprite;  // shown while held; empty = a small press-in
  AudioSource sound;        // played on every click, before the handlers
  bool held = false;
};

// Pointer events on a UI image: down, drag (while dragging), end of drag, release.
struct UiEvents {
  std::vector<BoundHandler> down, drag, endDrag, up;
  bool wantsDrag() const { return !drag.empty() || !endDrag.empty(); }
};

}  // namespace gu
