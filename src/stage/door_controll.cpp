#include "stage/door_controll.h"

#include <cmath>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "state/inisial.h"
#include "state/objects.h"

namespace gu {

void Door_Controll::fields(Fields& f) {
  digits.fields(f);
  f("sound_start", sound_start);
  f("close_sound", close_sound);
}

void Door_Controll::sceneStart() {
  RequestInterstitial();
  menu_btn = engine().find("menu_btn");
  next_btn = engine().find("next_btn");
  item_back = engine().find("item_back");
  item01 = engine().find("item01");
  item02 = engine().find("item02");
  item03 = engine().find("item03");
}

void Door_Controll::RequestInterstitial() {
  interstitial = engine().firstAds().createInterstitial(
      engine().settings().string("ads_first_interstitial_unit"));
  interstitial->load();
}

void Door_Controll::setUp() {
  left_door = engine().find("door_left");
  right_door = engine().find("door_right");
  obj_clear = engine().find("clear");
  get_coin = engine().find("get_coin");
  coin1000 = engine().find("getcoin1000");
  coin100 = engine().find("getcoin100");
  coin10 = engine().find("getcoin10");
  coin1 = engine().find("getcoin1");
  img_coin1000 = imageOf(coin1000);
  img_coin100 = imageOf(coin100);
  img_coin10 = imageOf(coin10);
  img_coin1 = imageOf(coin1);
  Controller = engine().find("Controller");
  Door_Anim = Controller ? Controller->animator() : nullptr;
  for (GameObject* o : {get_coin, coin1000, coin100, coin10, coin1, menu_btn, next_btn, item_back,
                        item01, item02, item03, obj_clear})
    hide(o);
  clear_disp = 0;
  Inisial::game_over = 0;
  Inisial::game_goal = 0;
  Inisial::time_stop = 0;
}

void Door_Controll::frame() {
  float dt = engine().frameTime();
  if (Inisial::game_goal == 1) {
    second += dt;
    if (door_close != 1) {
      close_sound.play();
      if (Door_Anim) Door_Anim->setBool("close_flg", true);
      for (GameObject* o : {item_back, item01, item02, item03}) hide(o);
      door_close = 1;
    }
    if (second >= 1.0f) {
      if (Inisial::stage >= 20)
        ending_disp = 1;
      else
        clear_disp = 1;
    }
  }
  if (ending_disp == 1) {
    end_second += dt;
    if (end_second >= 2.0f) {
      engine().loadScene("ending");
      engine().unloadScene("stage20");
    }
  }
  if (clear_disp == 1) {
    show(obj_clear);
    if (stage_move != 1) clearOnce();
  }
}

void Door_Controll::clearOnce() {
  if (Inisial::stage < 20) Inisial::stage += 1;
  if (Inisial::stage > Inisial::end_stage) Inisial::end_stage = Inisial::stage;
  stage_move = 1;
  sum_coin = int(std::trunc(Inisial::second)) * 100;
  Inisial::all_money += sum_coin;
  if (Inisial::all_money > 99999) Inisial::all_money = 99999;
  func_CoinDisp();
  engine().store().setMany({{saved::kStage, Inisial::stage},
                            {saved::kEndStage, Inisial::end_stage},
                            {saved::kMoney, Inisial::all_money}});
  for (GameObject* o : {get_coin, coin1000, coin100, coin10, coin1, menu_btn, next_btn}) show(o);
  if (engine().random().range(0, 3) == 1 && interstitial && interstitial->isLoaded())
    interstitial->show();
}

void Door_Controll::func_CoinDisp() {
  drawDigits(sum_coin, {img_coin1000, img_coin100, img_coin10, img_coin1}, digits);
}

}  // namespace gu
