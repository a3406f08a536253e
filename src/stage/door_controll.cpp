#include "stage/door_controll.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/scene/engine_view.h"
#include "platform/scene/scene.h"
#include "platform/services/random.h"
#include "platform/services/settings.h"
#include "stage/scroll_side.h"
#include "stage/time_disp.h"
#include "state/best_rewards.h"
#include "state/coins.h"
#include "state/floors.h"
#include "state/inisial.h"
#include "state/input_lock.h"
#include "state/objects.h"
#include "state/player_settings.h"

namespace gu {

void Door_Controll::fields(Fields& f) {
  digits.fields(f);
  f("sound_start", sound_start);
  f("close_sound", close_sound);
  f("clear_sound", clear_sound);
}

namespace {
const char* const kSceneStartNames[] = {"menu_btn", "next_btn", "item_back",   "item01",
                                        "item02",   "item03",   "Turn_Button", "new_best"};
const char* const kSetUpNames[] = {"door_left",   "door_right",    "clear",     "get_coin",
                                   "getcoin1000", "getcoin100",    "getcoin10", "getcoin1",
                                   "Controller",  "elevator_frame"};
constexpr float kClearDelay = 1.0f;   // seconds from the goal to the clear screen
constexpr float kEndingDelay = 2.0f;  // seconds from then to the ending, after the last floor
constexpr int kCoinsPerSecond = 100;
constexpr int kWinBuzz = 80;  // milliseconds of vibration for a win
// The longest the doors wait for another mover to give the camera track up (a mover that never
// does must not keep the stage from its clear).
constexpr float kTrackWait = 3.0f;
}  // namespace

void Door_Controll::lookups(Lookups& l) {
  for (const char* name : kSceneStartNames) l.object(name);
  for (const char* name : kSetUpNames) l.object(name);
  l.parameter("Controller", "close_flg");
}

void Door_Controll::sceneStart() {
  RequestInterstitial();
  menu_btn = find("menu_btn");
  next_btn = find("next_btn");
  item_back = find("item_back");
  item01 = find("item01");
  item02 = find("item02");
  item03 = find("item03");
  turn_button = find("Turn_Button");
  new_best = find("new_best");
}

void Door_Controll::RequestInterstitial() {
  // Loading starts with the scene, which gives the advert the length of the stage to arrive;
  // clearOnce() skips it if it has not.
  interstitial = engine().firstAds().createInterstitial(
      engine().settings().string("ads_first_interstitial_unit"));
  interstitial->load();
}

void Door_Controll::setUp() {
  left_door = find("door_left");
  right_door = find("door_right");
  obj_clear = find("clear");
  get_coin = find("get_coin");
  coin1000 = find("getcoin1000");
  coin100 = find("getcoin100");
  coin10 = find("getcoin10");
  coin1 = find("getcoin1");
  img_coin1000 = imageOf(coin1000);
  img_coin100 = imageOf(coin100);
  img_coin10 = imageOf(coin10);
  img_coin1 = imageOf(coin1);
  Controller = find("Controller");
  car_frame = find("elevator_frame");
  Door_Anim = Controller ? Controller->animator() : nullptr;
  for (GameObject* o : {get_coin, coin1000, coin100, coin10, coin1, menu_btn, next_btn, item_back,
                        item01, item02, item03, obj_clear, new_best})
    hide(o);
  clear_disp = 0;
  Inisial::game_over = 0;
  Inisial::game_goal = 0;
  Inisial::goal_move = 0;
  Inisial::time_stop = 0;
  forgetPopupHold();
}

void Door_Controll::frame() {
  float dt = engine().frameTime();
  // From the winning move on the camera stays where the doors are.
  if (stageDecided()) hide(turn_button);
  if (Inisial::game_goal == 1) {
    second += dt;
    if (door_close != 1) closeDoors();
    bool inView = cameraAtDoors(dt);
    // Decided once: the clear of the floor before the last advances the stage to the last, which
    // must not turn its clear screen into the ending.
    if (second >= kClearDelay && clear_disp != 1 && inView) {
      if (isLastFloor(Inisial::stage)) {
        ending_disp = 1;
        // The last floor saves no progress (the ending does), only its mark.
        std::map<std::string, int> mark;
        markClock(Inisial::stage, mark);
        if (!mark.empty()) engine().store().setMany(mark);
      } else {
        clear_disp = 1;
      }
    }
  }
  if (ending_disp == 1) {
    end_second += dt;
    if (end_second >= kEndingDelay) {
      engine().loadScene("ending");
      engine().unloadScene(engine().sceneName());
    }
  }
  if (clear_disp == 1) {
    show(obj_clear);
    if (stage_move != 1) clearOnce();
  }
}

// The clear's mark of the slower clock for the floor, added to the save point it goes with
// where it changes (a player who never slows the clock never gets the keys).
void Door_Controll::markClock(int floor, std::map<std::string, int>& savePoint) {
  if (!isFloor(floor)) return;
  std::string key = player_settings::clockClearKey(floor);
  int mark = TimeDisp::slowed ? 1 : 0;
  if (engine().store().get(key) != mark) savePoint[key] = mark;
}

void Door_Controll::closeDoors() {
  close_sound.play();
  if (Door_Anim) Door_Anim->setBool("close_flg", true);
  for (GameObject* o : {item_back, item01, item02, item03, turn_button}) hide(o);
  hideDevicesOverDoors();
  goal_second = Inisial::second;
  door_close = 1;
  player_settings::vibrate(engine(), kWinBuzz);
}

// Only a wide stage (its turn button was shown when the scene started) has a camera that can be
// away from the doors. A pan under way (the turn button's) runs to its end first.
bool Door_Controll::cameraAtDoors(float dt) {
  GameObject* cam = engine().mainCamera();
  if (!turn_button || !cam) return true;
  Vec3 p = cam->position();
  if (p.x <= camera_track::kLeftEnd && !panning_) return true;
  if (!camera_track::beginPan(this, 2)) {
    track_wait_ += dt;
    return track_wait_ >= kTrackWait;
  }
  panning_ = true;
  if (p.x >= camera_track::kLeftEnd) {
    cam->setPosition({p.x - camera_track::kStep, p.y, p.z});
    return false;
  }
  camera_track::endPan(this);
  panning_ = false;
  return true;
}

// The doors close over the hall: of the world, only the car's frame stays drawn above them, so a
// stage's devices (a swatter, a counter, a hand) never show over the closed doors.
void Door_Controll::hideDevicesOverDoors() {
  int above = 0;
  for (GameObject* o : {left_door, right_door, car_frame})
    if (o && o->sprite()) above = std::max(above, o->sprite()->order);
  std::vector<GameObject*> over;
  for (auto& o : object().scene().objects())
    if (!o->isUi() && o->shownInHierarchy() && o->sprite() && o->sprite()->order > above)
      over.push_back(o.get());
  for (GameObject* o : over) o->hide();
}

void Door_Controll::clearOnce() {
  int cleared = Inisial::stage;
  if (!isLastFloor(Inisial::stage)) Inisial::stage += 1;
  if (Inisial::stage > Inisial::end_stage) Inisial::end_stage = Inisial::stage;
  stage_move = 1;
  sum_coin = int(std::trunc(goal_second)) * kCoinsPerSecond;
  Inisial::all_money = std::min(creditCoins(Inisial::all_money, sum_coin), kCoinCap);
  func_CoinDisp();
  clear_sound.play();
  // One save point: the progress, the floor's slower-clock mark and its best reward.
  std::map<std::string, int> savePoint = {{saved::kStage, Inisial::stage},
                                          {saved::kEndStage, Inisial::end_stage},
                                          {saved::kMoney, Inisial::all_money}};
  markClock(cleared, savePoint);
  bool newBest = best_rewards::record(engine().store(), cleared, sum_coin, savePoint);
  engine().store().setMany(savePoint);
  if (newBest) show(new_best);
  for (GameObject* o : {get_coin, coin1000, coin100, coin10, coin1, menu_btn, next_btn}) show(o);
  if (engine().random().range(0, 3) == 1 && interstitial && interstitial->isLoaded())
    interstitial->show();
}

void Door_Controll::func_CoinDisp() {
  drawDigits(sum_coin, {img_coin1000, img_coin100, img_coin10, img_coin1}, digits);
}

}  // namespace gu
