#include "menus/ending.h"

#include <string>

#include "platform/scene/engine_view.h"
#include "state/objects.h"

namespace gu {

void Zoom_Controll::fields(Fields& f) {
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
  menu_btn = find("Menu_Btn");
  for (GameObject* caption : disp) hide(caption);
  for (GameObject* picture : {toilet, face, seccess, bba, end, menu_btn}) hide(picture);
  floor_anim = floor ? floor->animator() : nullptr;
}

void Zoom_Controll::frame() {
  second += engine().frameTime();
  if (disp_cnt < 0 || disp_cnt >= int(kEndingSteps.size())) return;
  if (second < kEndingSteps[size_t(disp_cnt)]) return;
  runStep(disp_cnt);
  disp_cnt += 1;
}

void Zoom_Controll::runStep(int step) {
  if (step < kCaptions) {
    if (step > 0) hide(disp[size_t(step - 1)]);
    show(disp[size_t(step)]);
    return;
  }
  switch (step) {
    case 15:  // the last caption stays
      show(toilet);
      if (floor_anim) floor_anim->setBool("down_flg", true);
      break;
    case 16:
      hide(toilet);
      hide(floor);
      show(face);
      break;
    case 17:
      toilet_snd.play();
      show(seccess);
      break;
    case 18:
    case 19:
      show(bba);
      break;
    case 20:
      show(end);
      show(menu_btn);
      break;
    default:
      break;
  }
}

void Zoom_Controll::lookups(Lookups& l) {
  l.object("Menu_Btn");
  l.parameter(floor, "down_flg");
}

}  // namespace gu
