#include "stage/bba_run.h"

#include <cmath>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "stages/stage01/stage01.h"
#include "state/inisial.h"

namespace gu {

namespace approach {

namespace {
struct Pose {
  float scale;
  float y;
};
// Indexed by window / 10 - 1 (10 % first).
const Pose kPoses[9] = {{1.56f, -0.51f}, {1.43f, -0.33f}, {1.31f, -0.15f},
                        {1.19f, 0.03f},  {1.09f, 0.21f},  {1.01f, 0.39f},
                        {0.92f, 0.57f},  {0.84f, 0.74f},  {0.77f, 0.92f}};
}  // namespace

int window(float second, float allTime) {
  float p = std::floor(second / allTime * 100.0f);
  for (int w = 90; w >= 10; w -= 10) {
    float top = float(w + 9);
    if (p <= top && p >= float(w) && std::fmod(p, float(w)) == 0.0f) return w;
  }
  return 0;
}

void step(GameObject& bba) {
  Vec3 s = bba.localScale();
  bba.setLocalScale({s.x * 1.003f, s.y * 1.003f, s.z});
  Vec3 p = bba.position();
  bba.setPosition({p.x, p.y - 0.01f, p.z});
}

void pose(GameObject& bba, int w) {
  const Pose& target = kPoses[w / 10 - 1];
  Vec3 s = bba.localScale();
  bba.setLocalScale({target.scale, target.scale, s.z});
  Vec3 p = bba.position();
  bba.setPosition({p.x, target.y, p.z});
}

void settle(GameObject& bba) {
  Vec3 p = bba.position();
  bba.setPosition({p.x, p.y, 0});
  Vec3 s = bba.localScale();
  bba.setLocalScale({s.x, s.y, 0});
}

void run(GameObject* bba, bool poseTable) {
  if (!bba) return;
  if (Inisial::game_over == 1 || Inisial::game_goal == 1 || Inisial::time_stop == 1) return;
  int w = window(Inisial::second, Inisial::all_time);
  if (w != 0) poseTable ? pose(*bba, w) : step(*bba);
  settle(*bba);
}

}  // namespace approach

void Bba_Run::fields(Fields& f) {
  f("bba", bba);
  f("bgm_sound", bgm_sound);
  f("manuke_sound", manuke_sound);
}

void Bba_Run::setUp() {
  bba_anim = bba ? bba->animator() : nullptr;
  bgm_sound.play();
}

void Bba_Run::frame() {
  approach::run(bba, poseTable());
  reaction();
}

const StageItems& Bba_Run::items() const {
  return stage01::kItems;
}

void Bba_Run::reaction() {
  int slot = 0;
  for (int s = 1; s <= 3 && !slot; ++s)
    if (slotInterval(s) == 1) slot = s;
  if (!slot) return;
  second += engine().frameTime();
  if (second < kReactionDelay) return;
  const std::string& item = slotItem(slot);
  if (item == items().goal) {
    Inisial::game_goal = 1;
    manuke_sound.play();
    bgm_sound.stop();
  } else if (items().isOther(item)) {
    if (bba_anim) bba_anim->setBool(reactionFlag(item), false);
  }
  slotInterval(slot) = 0;
  second = 0;
}

}  // namespace gu
