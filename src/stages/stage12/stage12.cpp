#include "stages/stage12/stage12.h"

#include "platform/anim/animator.h"
#include "platform/scene/engine_view.h"
#include "stage/bba_run.h"
#include "state/inisial.h"
#include "state/input_lock.h"
#include "state/objects.h"
#include "state/statics.h"

namespace gu::stage12 {

int Koronda_Btn::koronda_flg = 0;
namespace {
[[maybe_unused]] const bool kRegistered =
    Statics::add("Koronda_Btn", "koronda_flg", &Koronda_Btn::koronda_flg);

Animator* animatorOf(GameObject* o) {
  return o ? o->animator() : nullptr;
}
}  // namespace

void Koronda_Btn::fields(Fields& f) {
  f("bba", bba);
  f("bba02", bba02);
  f("bba03", bba03);
  f("daruma", daruma);
  f("koronda_btn", koronda_btn);
  f("sp_koronda", sp_koronda);
  f("sp_retry", sp_retry);
  f("bgm_sound", bgm_sound);
}

void Koronda_Btn::setUp() {
  bba_anim = animatorOf(bba);
  bba02_anim = animatorOf(bba02);
  bba03_anim = animatorOf(bba03);
  img_koronda = imageOf(koronda_btn);
  // Every visit starts with the women walking, as the button, the chant and the music show it.
  koronda_flg = 0;
  bgm_sound.play();
}

void Koronda_Btn::frame() {
  delayedUnlockPoll(second, engine().frameTime());
  auto tag = tapPick(engine());
  if (!tag) return;
  object_name = *tag;
  if (Inisial::popup_lock == 1 || object_name != "koronda") return;
  // Once the stage is decided the button no longer works: a release after the clear would take
  // 8 seconds off the time the reward is paid from.
  if (Inisial::game_goal == 1 || Inisial::game_over == 1) return;
  if (koronda_flg == 0)
    hold();
  else
    release();
}

void Koronda_Btn::hold() {
  setStopped(true);
  hide(daruma);
  koronda_flg = 1;
  bgm_sound.pause();
  if (img_koronda) img_koronda->setSprite(sp_retry);
}

void Koronda_Btn::release() {
  setStopped(false);
  koronda_flg = 0;
  bgm_sound.play();
  show(daruma);
  if (img_koronda) img_koronda->setSprite(sp_koronda);
  Inisial::second -= kReleaseCost;
}

void Koronda_Btn::setStopped(bool stopped) {
  for (Animator* a : {bba_anim, bba02_anim, bba03_anim})
    if (a) a->setBool("stop_flg", stopped);
}

void Bba12_Run01::frame() {
  Walker::frame();
  // A frame that runs the countdown out has already ended the game: the clear needs a frame
  // that still has a little time left.
  if (Inisial::second <= kClearTime && Koronda_Btn::koronda_flg == 1 && Inisial::game_over != 1) {
    Inisial::game_goal = 1;
    Inisial::second = 0;
    // The leavers clear game_goal while this scene still runs one more frame; with no time left
    // the countdown would end the game in that frame instead of leaving for the next scene.
    Inisial::time_stop = 1;
    bgm_sound.stop();
  }
}

void Koronda_Btn::lookups(Lookups& l) {
  l.tag("koronda");
  for (GameObject* woman : {bba, bba02, bba03}) l.parameter(woman, "stop_flg");
}

}  // namespace gu::stage12
