/*
 * Plays the ending from a table of times. The frame handler adds up the seconds, runs the step
 * whose time has come and moves on to the next index. shownAt names the pictures of a step for
 * both runStep and prepareStep, so what is prepared is what the next step shows.
 */
#include "menus/ending.h"

#include <string>

#include "platform/scene/engine_view.h"
#include "state/objects.h"

namespace gu {

void Zoom_Controll::fields(Fields& f) {
  // Index 8 gives "disp09" and index 9 gives "disp10".
  for (size_t i = 0; i < disp.size(); ++i)
    f(((i < 9 ? "disp0" : "disp") + std::to_string(i + 1)).c_str(), disp[i]);
  f("floor", floor);
  f("toilet", toilet);
  f("face", face);
  f("seccess", seccess);
  f("bba", bba);
  f("end", end);
  f("toilet_snd", toilet_snd);
}

void Zoom_Controll::setUp() {
  // Found before the loop below hides it.
  menu_btn = find("Menu_Btn");
  for (GameObject* caption : disp) hide(caption);
  for (GameObject* picture : {toilet, face, seccess, bba, end, menu_btn}) hide(picture);
  floor_anim = floor ? floor->animator() : nullptr;
  prepareStep(0);
}

void Zoom_Controll::frame() {
  second += engine().frameTime();
  // Step 20 leaves disp_cnt at 21, past the table, and the show stops there.
  if (disp_cnt < 0 || disp_cnt >= int(kEndingSteps.size())) return;
  // The times are absolute and the clock is not reset, so after a long frame the overdue steps run
  // one per frame, in order.
  if (second < kEndingSteps[size_t(disp_cnt)]) return;
  runStep(disp_cnt);
  disp_cnt += 1;
}

void Zoom_Controll::runStep(int step) {
  if (step > 0 && step < kCaptions) hide(disp[size_t(step - 1)]);  // the last caption stays
  if (step == 16) {
    hide(toilet);
    hide(floor);
  }
  if (step == 17) toilet_snd.play();
  for (GameObject* picture : shownAt(step)) show(picture);
  if (step == 15 && floor_anim) floor_anim->setBool("down_flg", true);
  prepareStep(step + 1);
}

std::vector<GameObject*> Zoom_Controll::shownAt(int step) const {
  if (step < kCaptions) return {disp[size_t(step)]};
  switch (step) {
    case 15:
      return {toilet};
    case 16:
      return {face};
    case 17:
      return {seccess};
    case 18:
    case 19:
      return {bba};
    case 20:
      return {end, menu_btn};
    default:
      // Reached when step 20 prepares step 21, which has nothing to show.
      return {};
  }
}

// The next step's pictures are made while this one is seen, so the frame that shows them (a
// caption replacing the last) need not wait for them.
void Zoom_Controll::prepareStep(int step) {
  for (GameObject* picture : shownAt(step))
    if (picture) engine().prepare(*picture);
}

void Zoom_Controll::lookups(Lookups& l) {
  l.object("Menu_Btn");
  l.parameter(floor, "down_flg");
}

}  // namespace gu
