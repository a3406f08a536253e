#pragma once
// Fifteen stars falling past the window, each at its own pace, so the view seems to rise. They
// travel from y 10 down to y -10 (world units); below that each is put back at the top.
#include <array>

#include "platform/scene/component.h"
#include "platform/scene/registry.h"

namespace gu {

inline constexpr int kStars = 15;
inline constexpr float kStarBottom = -10.0f;
inline constexpr float kStarTop = 10.0f;
// Distance per frame, not per second: the stars are quicker at higher frame rates.
inline constexpr std::array<float, kStars> kStarSteps = {
    0.1f, 0.3f, 0.1f, 0.2f, 0.1f, 0.3f, 0.2f, 0.1f, 0.3f, 0.2f, 0.3f, 0.3f, 0.4f, 0.3f, 0.1f};

class Start_Move : public Component {
 public:
  std::array<GameObject*, kStars> star{};  // star01 .. star15

  void fields(Fields& f) override;
  void frame() override;
};

}  // namespace gu
