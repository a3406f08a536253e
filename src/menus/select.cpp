/*
 * Runs the stage select, from the title's button to the start of a floor. At set-up the components
 * find one numbered object per floor and dress it from Inisial::end_stage and the store, so
 * end_stage must hold the loaded progress by then. Lit pictures, reward pills and taps share the
 * test floorReached, which keeps them in agreement. A tap either starts the stage or begins a
 * refusal that frame() ends.
 */
#include "menus/select.h"

#include <string>

#include "menus/scene_change.h"
#include "platform/render/text.h"
#include "platform/scene/engine_view.h"
#include "state/best_rewards.h"
#include "state/floors.h"
#include "state/inisial.h"
#include "state/objects.h"
#include "state/player_settings.h"

namespace gu {
bool floorReached(int floor, int endStage) {
  // Floor 1 is open even with endStage 0, while floor 2 is closed at 1 and opens at 2.
  return floor == 1 ? endStage >= 0 : endStage >= floor;
}

void Select_Btn::Start_Touch() {
  start_sound.play();
  Inisial::video03_disp = 1;
  changeSceneWithCleanUp(engine(), "select");
}

void Menu_Return::fields(Fields& f) {
  f("menu_sound", menu_sound);
  f("bgm_sound", bgm_sound);
  // Sized before the loop, because each element is handed to f by index.
  floor_sel.resize(size_t(floorCount()));
  for (int i = 0; i < floorCount(); ++i)
    f(("floor" + floorDigits(i + 1) + "_sel").c_str(), floor_sel[size_t(i)]);
}

void Menu_Return::setUp() {
  obj_floor.assign(size_t(floorCount()), nullptr);
  img_floor.assign(size_t(floorCount()), nullptr);
  for (int i = 0; i < floorCount(); ++i) {
    obj_floor[size_t(i)] = find("floor" + floorDigits(i + 1));
    img_floor[size_t(i)] = imageOf(obj_floor[size_t(i)]);
  }
  for (int i = 0; i < floorCount(); ++i)
    if (floorReached(i + 1, Inisial::end_stage) && img_floor[size_t(i)])
      img_floor[size_t(i)]->setSprite(floor_sel[size_t(i)]);
}

void Menu_Return::Menu_Touch() {
  menu_sound.play();
  Inisial::video02_disp = 1;
  changeSceneWithCleanUp(engine(), "title");
}

void Select_Floor::fields(Fields& f) {
  f("bba01", bba01);
  f("bba02", bba02);
  f("sel_sound", sel_sound);
  f("ng_sound", ng_sound);
}

void Select_Floor::handlers(Handlers& h) {
  // Capturing floor by value gives each handler its own number.
  for (int floor = 1; floor <= floorCount(); ++floor)
    h("Floor" + floorDigits(floor) + "_select", [this, floor] { selectFloor(floor); });
}

void Select_Floor::setUp() {
  bba_obj = find("bba");
  img_bba = imageOf(bba_obj);
}

void Select_Floor::frame() {
  if (ng_flg != 1) return;
  second += engine().frameTime();
  // At 60 frames a second the refusal lasts about 90 frames.
  if (second >= kRefusalSeconds) {
    if (img_bba) img_bba->setSprite(bba01);
    ng_flg = 0;
  }
}

void Select_Floor::selectFloor(int floor) {
  // Ignoring taps here also keeps a second locked tap from restarting the timer.
  if (ng_flg == 1) return;
  if (!floorReached(floor, Inisial::end_stage)) {
    if (img_bba) img_bba->setSprite(bba02);
    ng_flg = 1;
    // second still holds at least 1.5 from an earlier refusal; without the reset the new one would
    // end on the next frame.
    second = 0;
    ng_sound.play();
    return;
  }
  sel_sound.play();
  Inisial::stage = floor;
  Inisial::video02_disp = 1;
  changeSceneWithCleanUp(engine(), stageSceneName(floor));
}

void Menu_Return::lookups(Lookups& l) {
  for (int i = 0; i < floorCount(); ++i) l.object("floor" + floorDigits(i + 1));
}

void Clock_Badges::lookups(Lookups& l) {
  for (int i = 1; i <= floorCount(); ++i) l.object("clock_badge" + floorDigits(i));
}

// A badge stays only if the stored value is exactly 1; any other value hides it.
void Clock_Badges::setUp() {
  for (int i = 1; i <= floorCount(); ++i)
    if (GameObject* badge = find("clock_badge" + floorDigits(i)))
      if (engine().store().get(player_settings::clockClearKey(i)) != 1) badge->hide();
}

void Select_Floor::lookups(Lookups& l) {
  l.object("bba");
}

void Best_Rewards::lookups(Lookups& l) {
  for (int i = 0; i < floorCount(); ++i) l.object("best" + floorDigits(i + 1));
}

void Best_Rewards::setUp() {
  for (int floor = 1; floor <= floorCount(); ++floor) {
    GameObject* pill = find("best" + floorDigits(floor));
    if (!pill) continue;
    int best = best_rewards::best(engine().store(), floor);
    // A stored reward alone is not enough: a best of 1800 on floor 3 stays hidden while end_stage
    // is 2.
    if (best <= 0 || !floorReached(floor, Inisial::end_stage)) {
      pill->hide();
      continue;
    }
    for (GameObject* child : pill->children())
      if (Text* t = child->text()) t->setLiteral(std::to_string(best));
  }
}

}  // namespace gu
