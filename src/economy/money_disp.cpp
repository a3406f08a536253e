/*
 * Shows the coin balance on five digit pictures. Each frame compares the balance with the last one
 * seen: a rise while game_goal is 1 starts a timed count with ticking sounds, and any other change
 * is drawn at once. A negative counting_ means no count is running.
 */
#include "economy/money_disp.h"

#include <algorithm>

#include "platform/scene/engine_view.h"
#include "state/inisial.h"
#include "state/objects.h"

namespace gu {

void MoneyDisp::setUp() {
  obj_cnt05 = find("money10000");
  obj_cnt04 = find("money1000");
  obj_cnt03 = find("money100");
  obj_cnt02 = find("money10");
  obj_cnt01 = find("money1");
  img_cnt05 = imageOf(obj_cnt05);
  img_cnt04 = imageOf(obj_cnt04);
  img_cnt03 = imageOf(obj_cnt03);
  img_cnt02 = imageOf(obj_cnt02);
  img_cnt01 = imageOf(obj_cnt01);
  engine().releaseUnusedAssets();
  func_MoneyDisp();
}

namespace {
constexpr float kCountLength = 1.0f;  // seconds a payout takes to count up
constexpr int kCountTicks = 10;       // coin ticks over the count
}  // namespace

void MoneyDisp::frame() {
  if (Inisial::all_money != now_money) {
    // A payout at the clear counts up from what was shown; every other change shows at once.
    bool payout = Inisial::game_goal == 1 && Inisial::all_money > now_money;
    // A further payout during a count keeps the old starting value and restarts the clock.
    countFrom_ = counting_ >= 0 ? countFrom_ : now_money;
    counting_ = payout ? 0 : -1;
    ticks_ = 0;
    now_money = Inisial::all_money;
    if (!payout) func_MoneyDisp();
  }
  if (counting_ >= 0) countUp();
}

void MoneyDisp::countUp() {
  counting_ += engine().frameTime();
  float f = std::min(1.0f, counting_ / kCountLength);
  // Counting from 200 to 500, 0.25 s in gives f = 0.25 and draws 275.
  draw(countFrom_ + int(float(now_money - countFrom_) * f));
  // At f = 0.25 the tick number is 2. A long frame that passes several ticks plays one sound.
  if (int(f * kCountTicks) > ticks_) {
    ticks_ = int(f * kCountTicks);
    tick_sound.play();
  }
  if (f >= 1) counting_ = -1;
}

void MoneyDisp::func_MoneyDisp() {
  draw(Inisial::all_money);
}

void MoneyDisp::draw(int value) {
  drawDigits(value, {img_cnt05, img_cnt04, img_cnt03, img_cnt02, img_cnt01}, digits);
}

void MoneyDisp::lookups(Lookups& l) {
  for (const char* name : {"money10000", "money1000", "money100", "money10", "money1"})
    l.object(name);
}

}  // namespace gu
