#include "menus/stars.h"

#include <string>

#include "platform/scene/game_object.h"

namespace gu {

void Start_Move::fields(Fields& f) {
  for (size_t i = 0; i < star.size(); ++i)
    f(((i < 9 ? "star0" : "star") + std::to_string(i + 1)).c_str(), star[i]);
}

void Start_Move::frame() {
  std::array<Vec3, kStars> at{};
  for (size_t i = 0; i < star.size(); ++i)
    if (star[i]) at[i] = star[i]->position();
  for (size_t i = 0; i < star.size(); ++i) {
    if (!star[i]) continue;
    Vec3 p = at[i];
    if (p.y >= kStarBottom) {
      star[i]->setPosition({p.x, p.y - kStarSteps[i], 0});
    } else if (i == 0) {
      // The first star comes back where the fourteenth was at the start of this step.
      star[i]->setPosition({at[13].x, at[13].y, 0});
    } else {
      // Every other star, the seventh too (it would otherwise stay lost below the bottom),
      // comes back at the top straight above where it left.
      star[i]->setPosition({p.x, kStarTop, 0});
    }
  }
}

}  // namespace gu
