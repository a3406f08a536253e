/*
 * Moves the old woman nearer as the countdown falls and ends her reactions to used items. Walker
 * and BbaRun both move her through approach::run, which reads the shared clock and state flags in
 * Inisial. BbaRun then times the running slot in reaction(), and endReaction() looks its item up
 * in the scene's goods. A goal item sets game_goal, which halts the approach from the next frame
 * on.
 */
#include "stage/bba_run.h"

#include <cmath>

#include "platform/anim/animator.h"
#include "platform/scene/engine_view.h"
#include "state/inisial.h"
#include "state/slots.h"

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

// Only a whole percent equal to w passes the fmod test, so a window lasts one percent of the
// countdown. With allTime 60, second 54.3 gives p = 90 and returns 90, while 53.9 gives 89 and
// returns 0.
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

// w must be 10 to 90 in tens, so run() filters out 0 first; 30 picks index 2, scale 1.31 and y
// -0.15.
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

void Walker::fields(Fields& f) {
  f("bba", bba);
  f("bgm_sound", bgm_sound);
}

void Walker::setUp() {
  bba_anim = bba ? bba->animator() : nullptr;
  if (style_.startsMusic) bgm_sound.play();
}

void Walker::frame() {
  if (!style_.walks || style_.walks()) approach::run(bba, style_.poseTable);
}

void BbaRun::fields(Fields& f) {
  f("bba", bba);
  f("bgm_sound", bgm_sound);
  f("manuke_sound", manuke_sound);
}

void BbaRun::lookups(Lookups& l) {
  if (const StageGoods* goods = requireGoods(*this, l))
    for (const Good& g : goods->goods)
      if (g.kind() == Good::Role::Wrong) l.parameter(bba, g.flag());
}

void BbaRun::sceneStart() {
  goods_ = StageGoods::of(object().scene());
}

void BbaRun::setUp() {
  bba_anim = bba ? bba->animator() : nullptr;
  bgm_sound.play();
}

void BbaRun::frame() {
  approach::run(bba, style_.poseTable);
  reaction();
}

// The timer grows only while a slot is running. Clearing the slot's interval and the timer after
// endReaction() ends each use once, even when the goods do not list the item.
void BbaRun::reaction() {
  int slot = runningSlot();
  if (!slot) return;
  second += engine().frameTime();
  if (second < style_.reactionDelay) return;
  endReaction(slot, slotItem(slot));
  slotInterval(slot) = 0;
  second = 0;
}

void BbaRun::endReaction(int, const std::string& item) {
  const Good* good = goods_ ? goods_->find(item) : nullptr;
  if (!good) return;
  if (good->kind() == Good::Role::Goal)
    meetGoal();
  else if (good->kind() == Good::Role::Wrong && bba_anim)
    bba_anim->setBool(good->flag(), false);
}

void BbaRun::meetGoal() {
  Inisial::game_goal = 1;
  manuke_sound.play();
  bgm_sound.stop();
}

}  // namespace gu
