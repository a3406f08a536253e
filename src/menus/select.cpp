#include "menus/select.h"

#include <string>
#include <utility>

#include "menus/scene_change.h"
#include "platform/core/engine.h"
#include "platform/render/text.h"
#include "state/best_rewards.h"
#include "state/inisial.h"
#include "state/objects.h"

namespace gu {
namespace {

// "01".."20".
std::string twoDigits(int n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

template <int... I>
void floorHandlers(Handlers& h, std::integer_sequence<int, I...>) {
  (h(("Floor" + twoDigits(I + 1) + "_select").c_str(), &Select_Floor::FloorSelect<I + 1>), ...);
}

}  // namespace

bool floorReached(int floor, int endStage) {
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
  for (int i = 0; i < kFloors; ++i)
    f(("floor" + twoDigits(i + 1) + "_sel").c_str(), floor_sel[size_t(i)]);
}

void Menu_Return::setUp() {
  for (int i = 0; i < kFloors; ++i) {
    obj_floor[size_t(i)] = find("floor" + twoDigits(i + 1));
    img_floor[size_t(i)] = imageOf(obj_floor[size_t(i)]);
  }
  for (int i = 0; i < kFloors; ++i)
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
  floorHandlers(h, std::make_integer_sequence<int, kFloors>{});
}

void Select_Floor::setUp() {
  bba_obj = find("bba");
  img_bba = imageOf(bba_obj);
}

void Select_Floor::frame() {
  if (ng_flg != 1) return;
  second += engine().frameTime();
  if (second >= kRefusalSeconds) {
    if (img_bba) img_bba->setSprite(bba01);
    ng_flg = 0;
  }
}

void Select_Floor::selectFloor(int floor) {
  if (ng_flg == 1) return;
  if (!floorReached(floor, Inisial::end_stage)) {
    if (img_bba) img_bba->setSprite(bba02);
    ng_flg = 1;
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
  for (int i = 0; i < kFloors; ++i) l.object("floor" + twoDigits(i + 1));
}

void Select_Floor::lookups(Lookups& l) {
  l.object("bba");
}

void Best_Rewards::lookups(Lookups& l) {
  for (int i = 0; i < kFloors; ++i) l.object("best" + twoDigits(i + 1));
}

void Best_Rewards::setUp() {
  for (int floor = 1; floor <= kFloors; ++floor) {
    GameObject* pill = find("best" + twoDigits(floor));
    if (!pill) continue;
    int best = best_rewards::best(engine().store(), floor);
    if (best <= 0 || !floorReached(floor, Inisial::end_stage)) {
      pill->hide();
      continue;
    }
    for (GameObject* child : pill->children())
      if (Text* t = child->text()) t->setLiteral(std::to_string(best));
  }
}

}  // namespace gu
