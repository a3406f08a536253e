#pragma once
// The stage clear: when the goal is met the doors close; one second later the clear screen
// shows the coins won (the whole seconds left, times 100), the stage advances and progress is
// saved — or, after the last floor, the ending follows two seconds later. A decided stage shows
// nothing of its controls over the closed doors. The doors close in view: a wide stage won
// with the camera away from them brings the camera back (a pan on the camera track), and the
// clear screen waits for it.
#include <map>
#include <memory>
#include <string>

#include "platform/ads/ads.h"
#include "platform/audio/audio.h"
#include "platform/scene/component.h"
#include "platform/scene/registry.h"
#include "state/digits.h"

namespace gu {

class Animator;

class Door_Controll : public Component {
 public:
  GameObject* left_door = nullptr;
  GameObject* right_door = nullptr;
  GameObject* Controller = nullptr;
  GameObject* car_frame = nullptr;  // "elevator_frame": the one thing drawn over the doors
  Animator* Door_Anim = nullptr;
  GameObject* obj_clear = nullptr;
  GameObject* item01 = nullptr;
  GameObject* item02 = nullptr;
  GameObject* item03 = nullptr;
  GameObject* item_back = nullptr;
  GameObject* popup = nullptr;
  GameObject* pop_item = nullptr;
  GameObject* get_coin = nullptr;
  GameObject* coin1000 = nullptr;
  GameObject* coin100 = nullptr;
  GameObject* coin10 = nullptr;
  GameObject* coin1 = nullptr;
  GameObject* menu_btn = nullptr;
  GameObject* next_btn = nullptr;
  DigitSprites digits;
  Sprite* img_coin1000 = nullptr;
  Sprite* img_coin100 = nullptr;
  Sprite* img_coin10 = nullptr;
  Sprite* img_coin1 = nullptr;
  int clear_disp = 0;
  int ending_disp = 0;
  int stage_move = 0;
  int door_close = 0;
  int sum_coin = 0;
  AudioSource sound_start;
  float second = 0;
  float end_second = 0;
  AudioSource close_sound;
  AudioSource clear_sound;  // the jingle as the clear screen pops in
  std::unique_ptr<Interstitial> interstitial;
  GameObject* turn_button = nullptr;  // hidden from the winning move on
  float goal_second = 0;  // the time left when the goal was met: the reward is fixed then
  GameObject* new_best =
      nullptr;  // "New best!" on the clear screen, when the floor's best is beaten

  void fields(Fields& f) override;
  void lookups(Lookups& l) override;
  void sceneStart() override;
  void setUp() override;
  void frame() override;
  void RequestInterstitial();
  void func_CoinDisp();

 private:
  void clearOnce();
  void markClock(int floor, std::map<std::string, int>& savePoint);
  void closeDoors();
  bool cameraAtDoors(float dt);
  void hideDevicesOverDoors();
  bool panning_ = false;  // holds the camera track, bringing the camera back
  float track_wait_ = 0;  // seconds waited for another mover's pan to end
};

}  // namespace gu
