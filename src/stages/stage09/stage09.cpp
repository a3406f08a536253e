#include "stages/stage09/stage09.h"

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/render/sprite.h"
#include "stage/bba_run.h"
#include "stage/scroll_side.h"
#include "state/inisial.h"
#include "state/input_lock.h"
#include "state/objects.h"

namespace gu {

using namespace stage09;

namespace {
const std::vector<ShopItem> kMachine = {{"gacha", kPlayPrice}};
}

void getItem09::fields(Fields& f) {
  Shop::fields(f);
  f("capsele", capsele);
  f("sp_capsele01", sp_capsele01);
  f("sp_capsele02", sp_capsele02);
  f("sp_capsele03", sp_capsele03);
  f("sp_capsele04", sp_capsele04);
}

const std::vector<ShopItem>& getItem09::items() const {
  return kMachine;
}

void getItem09::frame() {
  delayedUnlockPoll(second, engine().frameTime());
  turn();
}

void getItem09::turn() {
  auto tag = tapPick(engine());
  if (!tag) return;
  object_name = *tag;
  if (object_name != kMachine[0].tag) return;
  if (Inisial::popup_lock == 1 || stageDecided()) return;
  if (Inisial::all_money < kPlayPrice) {
    openBlockingPopup(money_error);
    error_snd.play();
    return;
  }
  engine().log().write(std::to_string(Inisial::item_num));
  if (Inisial::item_num < kSlots)
    dropCapsule();
  else
    releaseGiant();
}

void getItem09::dropCapsule() {
  const SpriteRef* looks[] = {&sp_capsele01, &sp_capsele02, &sp_capsele03, &sp_capsele04};
  const SpriteRef& look = *looks[engine().random().range(0, 4)];
  Sprite* slotImages[] = {img_item01, img_item02, img_item03};
  GameObject* slots[] = {item01, item02, item03};
  int n = Inisial::item_num;
  if (img_popitem) img_popitem->image = look;
  if (slotImages[n]) slotImages[n]->image = look;
  Inisial::all_money -= kPlayPrice;
  show(slots[n]);
  show(item_back);
  Inisial::item_num += 1;
  show(pop_item);
  show(popup);
  popup_disp = 1;
  Inisial::popup_lock = 1;
  get_sound.play();
}

void getItem09::releaseGiant() {
  show(capsele);
  Inisial::item01_interval = 1;
  Inisial::popup_lock = 1;
  Inisial::time_stop = 1;
}

void Bba09_Run::fields(Fields& f) {
  f("bba", bba);
  f("capsele", capsele);
  f("bgm_sound", bgm_sound);
  f("manuke_sound", manuke_sound);
  f("mainCamera", mainCamera);
  f("sp_left", sp_left);
  f("sp_right", sp_right);
}

void Bba09_Run::setUp() {
  bba_anim = bba ? bba->animator() : nullptr;
  hide(capsele);
  obj_button = engine().find("Turn_Button");
  img_turn = imageOf(obj_button);
  bgm_sound.play();
}

GameObject* Bba09_Run::camera() {
  return mainCamera ? mainCamera : engine().mainCamera();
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
  if (bba_anim) bba_anim->setBool("capsele_flg", true);
  sound_flg = 1;
  clear_flg = 1;
}

void Bba09_Run::panBack() {
  GameObject* cam = camera();
  if (!cam) return;
  Vec3 p = cam->position();
  if (p.x >= camera_track::kLeftEnd) {
    cam->setPosition({p.x - camera_track::kStep, p.y, p.z});
    return;
  }
  if (img_turn) img_turn->image = sp_right;
}

}  // namespace gu
