/*
 * Counts the stage clock down and draws it on four digit sprites. Setup finds the digit objects by
 * name and refills the shared Inisial::second from Inisial::all_time; each running frame then
 * takes off the elapsed time and redraws. Since the clock lives in Inisial, other stage code can
 * charge time by lowering the same value.
 */
#include "stage/time_disp.h"

#include "platform/scene/engine_view.h"
#include "state/inisial.h"
#include "state/objects.h"
#include "state/player_settings.h"

namespace gu {

bool TimeDisp::slowed = false;

void TimeDisp::setUp() {
  obj_cnt04 = find("sec10");
  obj_cnt03 = find("sec01");
  obj_cnt02 = find("msec10");
  obj_cnt01 = find("msec100");
  img_cnt04 = imageOf(obj_cnt04);
  img_cnt03 = imageOf(obj_cnt03);
  img_cnt02 = imageOf(obj_cnt02);
  img_cnt01 = imageOf(obj_cnt01);
  Inisial::second = Inisial::all_time;
  second_disp = Inisial::all_time;
  slowed = false;
  engine().releaseUnusedAssets();
  func_TimeDisp();
}

void TimeDisp::frame() {
  if (Inisial::game_goal == 1 || Inisial::game_over == 1 || Inisial::time_stop == 1) return;
  // The slower clock, asked for each frame: a switch in the pause popup counts at once.
  float speed = player_settings::clockSpeed(engine());
  // Sticky: once a slower speed was seen it stays true, even if the speed returns to 1, until the
  // next setUp().
  if (speed < 1) slowed = true;
  Inisial::second -= engine().frameTime() * speed;
  second_disp = Inisial::second * 100;
  func_TimeDisp();
  if (Inisial::second <= 0) {
    engine().store().setMany(
        {{saved::kStage, Inisial::stage}, {saved::kMoney, Inisial::all_money}});
    // From here the guard at the top of frame() returns early, so the save and the scene load run
    // once per time-out.
    Inisial::game_over = 1;
    engine().loadScene("gameover");
    player_settings::vibrate(engine(), 120);  // the time-out, felt
    engine().releaseUnusedAssets();
    engine().collectGarbage();
  }
}

void TimeDisp::func_TimeDisp() {
  auto d = timeDigits(second_disp);
  Sprite* images[4] = {img_cnt04, img_cnt03, img_cnt02, img_cnt01};
  for (int i = 0; i < 4; ++i)
    if (images[i]) images[i]->setSprite(digits.forDigit(d[size_t(i)]));
}

}  // namespace gu
