#include "menus/title.h"

#include "menus/scene_change.h"
#include "state/inisial.h"

namespace gu {

void applyFirstRunDefaults() {
  Inisial::stage = 1;
  Inisial::end_stage = 1;
  Inisial::all_money = 1500;
}

void Start_Btn::setUp() {
  Store& store = engine().store();
  Inisial::stage = store.get(saved::kStage);
  Inisial::end_stage = store.get(saved::kEndStage);
  Inisial::all_money = store.get(saved::kMoney);
  if (Inisial::stage == 0) applyFirstRunDefaults();
}

void Start_Btn::Start_Touch() {
  start_sound.play();
  Inisial::stage = Inisial::end_stage;
  Inisial::video03_disp = 1;
  if (Inisial::stage > 20) {
    Inisial::stage = 20;
    Inisial::end_stage = 20;
    engine().store().set(saved::kStage, 20);
    engine().store().set(saved::kEndStage, 20);
  }
  std::string scene = stageSceneName(Inisial::stage);
  if (scene.empty()) {
    applyFirstRunDefaults();
    scene = "stage01";
  }
  changeSceneWithCleanUp(engine(), scene);
}

}  // namespace gu
