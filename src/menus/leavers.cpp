/*
 * Takes the player out of a stage, the game-over scene or the ending. Retry and Next both load the
 * scene named after the record's stage once the stage state is reset. The game-over controller
 * asks both clients for an advert as its scene starts, then a random draw decides which one its
 * frame handler shows.
 */
#include "menus/leavers.h"

#include "menus/scene_change.h"
#include "platform/services/random.h"
#include "platform/services/settings.h"
#include "state/inisial.h"

namespace gu {

void Retry_Btn::Retry_Touch() {
  retry_sound.play();
  Inisial::stageStateReset();
  // Set after the reset, so it is 1 whatever the reset leaves there.
  Inisial::video_disp = 1;
  std::string scene = stageSceneName(Inisial::stage);
  // Without a scene name for the stage the player stays where they are.
  if (!scene.empty()) changeSceneWithCleanUp(engine(), scene);
}

void Next_Btn::Start_Touch() {
  Inisial::stageStateReset();
  next_sound.play();
  std::string scene = stageSceneName(Inisial::stage);
  if (!scene.empty()) changeSceneWithCleanUp(engine(), scene);
}

void Home_Btn::Start_Touch() {
  Inisial::stageStateReset();
  start_sound.play();
  engine().loadScene("title");
}

void Menu_Btn::Menu_Touch() {
  menu_sound.play();
  engine().loadScene("title");
  engine().unloadScene("ending");
}

void MenuOver_Btn::fields(Fields& f) {
  f("bba_no01", bba_no01);
  f("bba_no03", bba_no03);
  f("bba_pika", bba_pika);
  f("bba_ufo", bba_ufo);
  f("menu_sound", menu_sound);
}

void MenuOver_Btn::sceneStart() {
  RequestInterstitial();
}

void MenuOver_Btn::RequestInterstitial() {
  interstitial = engine().firstAds().createInterstitial(
      engine().settings().string("ads_first_interstitial_unit"));
  interstitial->load();
}

void MenuOver_Btn::setUp() {
  background = find("BackGround");
  img_background = background ? background->sprite() : nullptr;
  // Puts the balance in the store, including coins that were credited without being saved.
  engine().store().set(saved::kMoney, Inisial::all_money);
  engine().secondAds().loadInterstitial(engine().settings().string("ads_second_gameover_key"),
                                        engine().settings().string("ads_second_gameover_spot"));
  int s = Inisial::stage;
  // Stage 15 is tested before the range 11 to 19, which would otherwise take it. Stage 20 and
  // numbers outside 1 to 20 get the last picture.
  const SpriteRef& picture = s >= 1 && s <= 10    ? bba_no01
                             : s == 15            ? bba_pika
                             : s >= 11 && s <= 19 ? bba_no03
                                                  : bba_ufo;
  if (img_background) img_background->setSprite(picture);
  // 9 waits for the second client's advert, 1 for the first's, and 0 means there is nothing left
  // to show.
  disp_flg = engine().random().range(0, 2) == 1 ? 9 : 1;
}

void MenuOver_Btn::frame() {
  if (disp_flg == 9) {
    second += engine().frameTime();
    if (second >= 2.0f) {
      engine().secondAds().showInterstitial();
      second = 0;
      disp_flg = 0;
    }
  } else if (disp_flg == 1) {
    second += engine().frameTime();
    // Tries at about 1, 2 and 3 s; the third miss brings retry_cnt to 3 and no more follow.
    if (second >= 1.0f && retry_cnt <= 2) {
      if (interstitial && interstitial->isLoaded()) {
        interstitial->show();
        disp_flg = 0;
      } else {
        retry_cnt += 1;
      }
      second = 0;
    }
  }
}

void MenuOver_Btn::Menu_Touch() {
  menu_sound.play();
  Inisial::stageStateReset();
  Inisial::video_disp = 1;
  changeSceneWithCleanUp(engine(), "title");
}

void MenuOver_Btn::lookups(Lookups& l) {
  l.object("BackGround");
}

}  // namespace gu
