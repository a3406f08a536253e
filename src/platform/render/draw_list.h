#pragma once
// What one frame shows, backend-independent: pictures and texts in canvas pixels (720 x 1280,
// origin top-left, y down), in drawing order (world through the main camera first, then the UI).
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/text.h"

namespace gu {

inline constexpr float kCanvasWidth = 720;
inline constexpr float kCanvasHeight = 1280;
// The clear colour of a scene whose camera names no backdrop.
inline constexpr Color kDefaultBackdrop{0.10f, 0.08f, 0.12f, 1};

struct DrawItem {
  enum class Kind { Image, Text };
  Kind kind = Kind::Image;
  // The strings belong to the scene and stay valid until the engine's next step.
  const std::string* image = nullptr;  // asset path (Image)
  const std::string* text = nullptr;   // resolved string (Text)
  Vec2 centre;                         // canvas pixels
  Vec2 size;                           // canvas pixels (Text: the box when wrapped, else 0)
  float rotation = 0;                  // degrees, clockwise on screen
  Color tint;
  bool flipX = false;
  float fontSize = 0;
  TextAlign align = TextAlign::Center;
  const std::string* object = nullptr;  // the object's name, for debugging and tests
};

struct DrawList {
  std::vector<DrawItem> items;
  Color clear = kDefaultBackdrop;  // the main camera's backdrop
  // The item that fades a new scene in over the canvas (see Engine::setSceneFade); -1: none.
  int fade = -1;
  // Pictures of hidden objects the scene shows soon (EngineView::prepare), at the size they
  // would be drawn: not drawn, only made ahead.
  std::vector<DrawItem> ahead;
};

}  // namespace gu
