/*
 * Sells the header, steers the women and drops them through the trap door. Using the header shows
 * the steering pad, whose buttons move the women's x; the lever shows or hides the hall object
 * that carries Hall_Down. When a woman's collider enters it, her down flag is set, and three set
 * flags raise Inisial::game_goal. The parts don't call each other: they meet through the scene
 * objects and the shared Inisial state.
 */
#include "stages/stage16/stage16.h"

#include "platform/anim/animator.h"
#include "platform/physics/collider.h"
#include "platform/scene/engine_view.h"
#include "stage/bba_run.h"
#include "stage/scroll_side.h"
#include "state/inisial.h"
#include "state/input_lock.h"
#include "state/objects.h"

namespace gu {

using namespace stage16;

namespace {

void moveX(GameObject* o, float dx) {
  if (!o) return;
  Vec3 p = o->position();
  o->setPosition({p.x + dx, p.y, 0});
}

void steer(GameObject* a, GameObject* b, GameObject* c, float dx) {
  for (GameObject* o : {a, b, c}) moveX(o, dx);
}

// A missing object reads as 0, which lies inside both steering bounds and below kCameraFollowX, so
// it neither blocks steering nor starts the camera.
float xOf(GameObject* o) {
  return o ? o->position().x : 0.0f;
}

}  // namespace

// Takes the place of Shop::frame(), so the delayed unlock is polled here, ahead of the early
// returns, to run on frames without a pick too.
void getItem16::frame() {
  delayedUnlockPoll(second, engine().frameTime());
  const Good* header = pickedGood();
  if (!header) return;
  engine().log().write("タッチ");
  if (!canAfford(*header)) return;
  if (Inisial::item_num == 0) fillSlot(*header);
  Inisial::all_money -= header->price;
  openPurchasePopup();
}

void Put16_Item01::fields(Fields& f) {
  PutItem::fields(f);
  f("header01", header01);
  f("header02", header02);
  f("header03", header03);
  f("controller_bba", controller_bba);
}

void Put16_Item01::lookups(Lookups& l) {
  PutItem::lookups(l);
  l.object("item_back");
  l.tag(kHeader);
}

void Put16_Item01::use(const std::string& itemName) {
  if (itemName != kHeader) return;
  item_back = find("item_back");
  hide(item_back);
  for (GameObject* o : {header01, header02, header03, controller_bba}) show(o);
  Inisial::item01_interval = 1;
  if (item) item->hideWithChildren();
}

void Bba16_Run01::fields(Fields& f) {
  Walker::fields(f);
  f("header01", header01);
  f("header02", header02);
  f("header03", header03);
  f("hall", hall);
  f("controller_bba", controller_bba);
}

void Bba16_Run01::setUp() {
  Walker::setUp();
  // Hiding the hall has to agree with Rebar_Touch::rebar_onoff, which starts at 0 for closed;
  // otherwise the first tap on the lever would not open it.
  for (GameObject* o : {header01, header02, header03, hall, controller_bba}) hide(o);
}

void Hall_Down::fields(Fields& f) {
  f("bba01", bba01);
  f("bba02", bba02);
  f("bba03", bba03);
  f("down_sound", down_sound);
  f("bgm_sound", bgm_sound);
}

void Hall_Down::lookups(Lookups& l) {
  for (GameObject* woman : {bba01, bba02, bba03}) l.parameter(woman, "down_flg");
  for (const char* tag : {"bba01", "bba02", "bba03"}) l.tag(tag);
}

void Hall_Down::setUp() {
  bba01_anim = bba01 ? bba01->animator() : nullptr;
  bba02_anim = bba02 ? bba02->animator() : nullptr;
  bba03_anim = bba03 ? bba03->animator() : nullptr;
}

// Each row holds a reference to its down flag, so w.down = 1 writes the member that frame() reads,
// not a copy in this local table. Colliders with any other tag are ignored.
void Hall_Down::triggerEnter(Collider& other) {
  const std::string& tag = other.object->tag();
  struct Woman {
    const char* tag;
    Animator* anim;
    int& down;
  };
  Woman women[] = {{"bba01", bba01_anim, bba01_down},
                   {"bba02", bba02_anim, bba02_down},
                   {"bba03", bba03_anim, bba03_down}};
  for (Woman& w : women) {
    if (tag != w.tag) continue;
    down_sound.play();
    if (w.anim) w.anim->setBool("down_flg", true);
    w.down = 1;
    return;
  }
}

// The drop is per frame and not scaled by time: ten frames lower a woman by 10 units. Her x is
// read afresh each time, so steering still carries her sideways as she falls. The flags are not
// reset when the door closes, so the three may fall during separate openings.
void Hall_Down::frame() {
  GameObject* women[] = {bba01, bba02, bba03};
  int down[] = {bba01_down, bba02_down, bba03_down};
  for (int i = 0; i < 3; ++i) {
    if (down[i] != 1 || !women[i]) continue;
    Vec3 p = women[i]->position();
    women[i]->setPosition({p.x, p.y - kFallStep, 0});
  }
  if (bba01_down == 1 && bba02_down == 1 && bba03_down == 1) {
    Inisial::game_goal = 1;
    bgm_sound.stop();
  }
}

void Rebar_Touch::fields(Fields& f) {
  f("rebar", rebar);
  f("hall", hall);
  f("rebar_on", rebar_on);
  f("rebar_off", rebar_off);
  f("rebar_sound", rebar_sound);
}

void Rebar_Touch::lookups(Lookups& l) {
  l.tag("rebar");
}

void Rebar_Touch::setUp() {
  img_rebar = imageOf(rebar);
}

void Rebar_Touch::frame() {
  if (stageDecided()) return hide(rebar);
  auto tag = tapPick(engine());
  if (!tag) return;
  object_name = *tag;
  // A held steering button sets popup_lock, so the lever can't be switched while the women are
  // being steered.
  if (object_name != "rebar" || Inisial::popup_lock == 1) return;
  int next = 0;
  if (rebar_onoff == 1) {
    if (img_rebar) img_rebar->setSprite(rebar_off);
    hide(hall);
  } else {
    if (img_rebar) img_rebar->setSprite(rebar_on);
    show(hall);
    next = 1;
  }
  rebar_sound.play();
  rebar_onoff = next;
}

// The field names depend on the side, and only the right button reads the camera and the turn
// button's two pictures, because only it moves the camera.
void SteerButton::fields(Fields& f) {
  const bool right = side_ == kRight;
  if (right) f("mainCamera", mainCamera);
  f("bba01", bba01);
  f("bba02", bba02);
  f("bba03", bba03);
  f(right ? "right_btn" : "left_btn", button);
  f(right ? "right_btn_on" : "left_btn_on", button_on);
  f(right ? "right_btn_off" : "left_btn_off", button_off);
  if (!right) return;
  f("sp_left", sp_left);
  f("sp_right", sp_right);
}

void SteerButton::lookups(Lookups& l) {
  if (side_ == kRight) l.object("Turn_Button");
}

void SteerButton::setUp() {
  img_button = imageOf(button);
  if (side_ != kRight) return;
  obj_button = find("Turn_Button");
  img_turn = imageOf(obj_button);
}

void SteerButton::pointerDown() {
  if (stageDecided()) return;
  mouseon_flg = 1;
  Inisial::popup_lock = 1;
  if (img_button) img_button->setSprite(button_on);
}

// Has no stageDecided() check, unlike pointerDown(): a button held while the stage is decided must
// still give back the input lock.
void SteerButton::pointerUp() {
  mouseon_flg = 0;
  Inisial::popup_lock = 0;
  if (img_button) img_button->setSprite(button_off);
}

void SteerButton::frame() {
  if (stageDecided()) return hide(button);
  if (side_ == kLeft) {
    // The bound is tested before the step, so the last step may pass it: from -1.95 she moves to
    // about -2.05 and then stops. The right side does the same at 6.8.
    if (mouseon_flg == 1 && xOf(bba01) >= kLeftBound) steer(bba01, bba02, bba03, -kSteerStep);
    return;
  }
  if (mouseon_flg == 1 && xOf(bba01) <= kRightBound) {
    steer(bba01, bba02, bba03, kSteerStep);
    // beginPan() stands last so that a pan is asked for only at x 6.0 or more with no follow
    // running. If it is refused, camera_flg stays 0 and the next steered frame asks again.
    if (xOf(bba01) >= kCameraFollowX && camera_flg != 1 && camera_track::beginPan(this, 1))
      camera_flg = 1;
  }
  // Outside the test for a held button, so a follow that has begun goes on after the release.
  if (camera_flg == 1) followWithTheCamera();
}

// Moves the camera one step per frame; only when panStep() returns true does the turn button
// change its picture and the follow end.
void SteerButton::followWithTheCamera() {
  GameObject* camera = camera_track::cameraOf(*this, mainCamera);
  if (!camera || !camera_track::panStep(this, *camera, 1)) return;
  if (img_turn) img_turn->setSprite(sp_left);
  camera_flg = 0;
}

}  // namespace gu
