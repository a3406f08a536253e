#include "stages/stage09/stage09.h"

#include "platform/anim/animator.h"
#include "platform/render/sprite.h"
#include "platform/scene/engine_view.h"
#include "platform/services/random.h"
#include "stage/frame_names.h"
#include "stage/scroll_side.h"
#include "state/inisial.h"
#include "state/input_lock.h"
#include "state/objects.h"

namespace gu {

using namespace stage09;

void getItem09::fields(Fields& f) {
  Shop::fields(f);
  f("capsele", capsele);
  f("sp_capsele01", sp_capsele01);
  f("sp_capsele02", sp_capsele02);
  f("sp_capsele03", sp_capsele03);
  f("sp_capsele04", sp_capsele04);
}

void getItem09::lookups(Lookups& l) {
  Shop::lookups(l);
  l.tag(kMachine);
}

void getItem09::frame() {
  delayedUnlockPoll(second, engine().frameTime());
  turn();
}

// A tap on the machine: a paid turn while a slot is free, then the free giant capsule. Every
// tap, the free one included, needs the price of a turn.
void getItem09::turn() {
  auto tag = tapPick(engine());
  if (!tag) return;
  object_name = *tag;
  const Good* play = goods() ? goods()->find(object_name) : nullptr;
  if (!play || object_name != kMachine) return;
  if (Inisial::popup_lock == 1 || stageDecided()) return;
  if (!canAfford(*play)) return;
  engine().log().write(std::to_string(Inisial::item_num));
  if (Inisial::item_num < kSlots)
    dropCapsule(*play);
  else
    releaseGiant();
}

void getItem09::dropCapsule(const Good& play) {
  const SpriteRef* looks[] = {&sp_capsele01, &sp_capsele02, &sp_capsele03, &sp_capsele04};
  const SpriteRef& look = *looks[engine().random().range(0, 4)];
  Sprite* slotImages[] = {img_item01, img_item02, img_item03};
  GameObject* slots[] = {item01, item02, item03};
  int n = Inisial::item_num;
  if (img_popitem) img_popitem->setSprite(look);
  if (slotImages[n]) slotImages[n]->setSprite(look);
  Inisial::all_money -= play.price;
  show(slots[n]);
  show(item_back);
  Inisial::item_num += 1;
  openPurchasePopup();
}

void getItem09::releaseGiant() {
  show(capsele);
  Inisial::item01_interval = 1;
  Inisial::popup_lock = 1;
  Inisial::time_stop = 1;
  makeWinningMove();
}

void Bba09_Run::fields(Fields& f) {
  BbaRun::fields(f);
  f("capsele", capsele);
  f("mainCamera", mainCamera);
  f("sp_left", sp_left);
  f("sp_right", sp_right);
}

void Bba09_Run::lookups(Lookups& l) {
  BbaRun::lookups(l);
  l.object(frame_names::kTurnButton);
  l.parameter(bba, kCapsuleFlag);
}

void Bba09_Run::setUp() {
  BbaRun::setUp();
  hide(capsele);
  obj_button = find(frame_names::kTurnButton);
  img_turn = imageOf(obj_button);
}

void Bba09_Run::frame() {
  approach::run(bba, false);
  if (Inisial::item01_interval == 1) {
    second += engine().frameTime();
    roll();
    if (second >= kPanDelay) camera_flg = 1;
  }
  // Once the camera has begun to follow, it goes all the way back to the elevator, also after
  // the clear: a pan stopped halfway would leave the view between the two rooms.
  if (camera_flg == 1) panBack();
  if (clear_flg == 1 && Inisial::item01_interval == 1) {
    bgm_sound.stop();
    Inisial::game_goal = 1;
    Inisial::item01_interval = 0;
    second = 0;
  }
}

void Bba09_Run::roll() {
  if (!capsele) return;
  Vec3 p = capsele->position();
  if (p.x >= kReachesHer) {
    capsele->setPosition({p.x - kRollStep, p.y, p.z});
    return;
  }
  if (sound_flg == 1) return;
  hide(capsele);
  manuke_sound.play();
  if (bba_anim) bba_anim->setBool(kCapsuleFlag, true);
  sound_flg = 1;
  clear_flg = 1;
}

void Bba09_Run::panBack() {
  GameObject* cam = camera_track::cameraOf(*this, mainCamera);
  if (!cam) return;
  // A pan already under way (the turn button's) runs to its end first.
  if (!camera_track::beginPan(this, 2) || !camera_track::panStep(this, *cam, 2)) return;
  if (img_turn) img_turn->setSprite(sp_right);
}

}  // namespace gu
