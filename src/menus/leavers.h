#pragma once
// The buttons that leave a stage (retry, next, home), the game-over scene's controller and the
// ending's way back. Every way out of a stage through a button performs the stage state reset.
#include <memory>

#include "platform/ads/ads.h"
#include "platform/audio/audio.h"
#include "platform/scene/component.h"
#include "platform/scene/registry.h"

namespace gu {

class Retry_Btn : public Component {
 public:
  AudioSource retry_sound;
  void fields(Fields& f) override { f("retry_sound", retry_sound); }
  void handlers(Handlers& h) override { h("Retry_Touch", &Retry_Btn::Retry_Touch); }
  void Retry_Touch();
};

class Next_Btn : public Component {
 public:
  AudioSource next_sound;
  void fields(Fields& f) override { f("next_sound", next_sound); }
  void handlers(Handlers& h) override { h("Start_Touch", &Next_Btn::Start_Touch); }
  void Start_Touch();
};

class Home_Btn : public Component {
 public:
  AudioSource start_sound;
  void fields(Fields& f) override { f("start_sound", start_sound); }
  void handlers(Handlers& h) override { h("Start_Touch", &Home_Btn::Start_Touch); }
  void Start_Touch();
};

// The ending scene's way back to the title.
class Menu_Btn : public Component {
 public:
  AudioSource menu_sound;
  void fields(Fields& f) override { f("menu_sound", menu_sound); }
  void handlers(Handlers& h) override { h("Menu_Touch", &Menu_Btn::Menu_Touch); }
  void Menu_Touch();
};

// The game-over scene: picks the picture by stage, stores the coins, shows one full-screen
// advert of one of the two clients, and takes the player back to the title.
class MenuOver_Btn : public Component {
 public:
  GameObject* background = nullptr;
  Sprite* img_background = nullptr;
  SpriteRef bba_no01, bba_no03, bba_pika, bba_ufo;
  AudioSource menu_sound;
  std::unique_ptr<Interstitial> interstitial;
  float second = 0;
  int disp_flg = 0;
  int retry_cnt = 0;

  void fields(Fields& f) override;
  void lookups(Lookups& l) override;
  void handlers(Handlers& h) override { h("Menu_Touch", &MenuOver_Btn::Menu_Touch); }
  void sceneStart() override;
  void setUp() override;
  void frame() override;
  void RequestInterstitial();
  void Menu_Touch();
};

}  // namespace gu
