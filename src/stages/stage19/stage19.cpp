/*
 * Decides whether the women are still small when the UFO acts. They start small and grow by a
 * timer or by the light, both through growUp() and size_flg. Light on the eye sets
 * item01_interval, which makes the first walker's frame show the alien a second later. The alien's
 * script then walks, pulls the camera and calls the UFO, and size_flg picks between lifting the
 * women, which leads to the goal, and rising alone, which does not.
 */
#include "stages/stage19/stage19.h"

#include "platform/anim/animator.h"
#include "platform/scene/engine_view.h"
#include "stage/bba_run.h"
#include "stage/scroll_side.h"
#include "state/inisial.h"
#include "state/input_lock.h"
#include "state/objects.h"

namespace gu {

using namespace stage19;

namespace {

// Steps are per call, not scaled by frame time, and z is set to 0 each time.
void move(GameObject* o, float dx, float dy) {
  if (!o) return;
  Vec3 p = o->position();
  o->setPosition({p.x + dx, p.y + dy, 0});
}

}  // namespace

void stage19::growUp(GameObject* bba, GameObject* bba02, GameObject* bba03) {
  GameObject* women[] = {bba, bba02, bba03};
  for (int i = 0; i < 3; ++i) {
    if (!women[i]) continue;
    women[i]->setLocalScale({kGrownScale, kGrownScale, 0});
    women[i]->setPosition(kGrownAt[i]);
  }
}

void Bba19_Run01::fields(Fields& f) {
  Walker::fields(f);
  f("bba02", bba02);
  f("bba03", bba03);
  f("ufo", ufo);
  f("et", et);
  f("et_eye", et_eye);
}

void Bba19_Run01::setUp() {
  Walker::setUp();
  hide(ufo);
  hide(et);
  // This stage's numbers are its own: 2 is small and 1 is normal, unlike stage 18, which shares
  // the field.
  Inisial::size_flg = kSmall;
}

void Bba19_Run01::frame() {
  Walker::frame();
  growth();
  birth();
}

void Bba19_Run01::growth() {
  second += engine().frameTime();
  if (second < kGrowthTime || big_flg == 1) return;
  // If the clock or the lock is held at 20 s, growth waits and comes on the first free frame,
  // since `second` keeps running. Lighting the eye takes the lock, so the women cannot outgrow the
  // UFO's arrival by this timer.
  if (Inisial::time_stop == 1 || Inisial::popup_lock == 1 || Inisial::size_flg != kSmall) return;
  growUp(bba, bba02, bba03);
  big_flg = 1;
  Inisial::size_flg = kNormal;
  second = 0;
}

void Bba19_Run01::birth() {
  // Set by shineOnTheEye(); cleared below so that one lighting gives one birth.
  if (Inisial::item01_interval != 1) return;
  birth_second += engine().frameTime();
  if (birth_second < kHatchTime) return;
  hide(et_eye);
  show(et);
  birth_second = 0;
  Inisial::item01_interval = 0;
}

void Put19_Item01::fields(Fields& f) {
  PutItem::fields(f);
  f("et", et);
  f("et_eye", et_eye);
  f("bba02", bba02);
  f("bba03", bba03);
  f("big_sound", big_sound);
  f("birth_sound", birth_sound);
}

void Put19_Item01::lookups(Lookups& l) {
  PutItem::lookups(l);
  l.tag(kLight);
  l.parameter(et_eye, kBirthFlag);
}

void Put19_Item01::setUp() {
  PutItem::setUp();
  eteye_anim = et_eye ? et_eye->animator() : nullptr;
  bba02_anim = bba02 ? bba02->animator() : nullptr;
  bba03_anim = bba03 ? bba03->animator() : nullptr;
}

void Put19_Item01::use(const std::string& itemName) {
  if (itemName != kLight) return;
  GameObject* cam = camera();
  float x = cam ? cam->position().x : camera_track::kLeftEnd;
  // Both ends overlap while the camera moves between them: then the light does both.
  if (x <= camera_track::kRightEnd) shineOnThem();
  // When both run, the women are already grown by the time the eye is lit, so the alien will leave
  // alone.
  if (x >= camera_track::kLeftEnd) shineOnTheEye();
}

void Put19_Item01::shineOnThem() {
  if (item) item->hideWithChildren();
  if (Inisial::size_flg != kSmall) return;  // grown already: the light is used up for nothing
  Inisial::second -= kLightCost;
  big_sound.play();
  growUp(bba, bba02, bba03);
  // Also ends the timed growth, which acts only on small women.
  Inisial::size_flg = kNormal;
}

void Put19_Item01::shineOnTheEye() {
  if (item) item->hideWithChildren();
  birth_sound.play();
  if (eteye_anim) eteye_anim->setBool(kBirthFlag, true);
  Inisial::item01_interval = 1;
  Inisial::popup_lock = 1;  // held for the rest of the stage: nothing else may interfere
}

void Et_Run::fields(Fields& f) {
  f("bba", bba);
  f("bba02", bba02);
  f("bba03", bba03);
  f("et", et);
  f("ufo", ufo);
  f("mainCamera", mainCamera);
  f("sp_left", sp_left);
  f("sp_right", sp_right);
  f("bgm_sound", bgm_sound);
  f("ufo_sound", ufo_sound);
}

void Et_Run::lookups(Lookups& l) {
  l.parameter(et, kStopFlag);
  l.parameter(ufo, kUpFlag);
}

void Et_Run::setUp() {
  et_anim = et ? et->animator() : nullptr;
  ufo_anim = ufo ? ufo->animator() : nullptr;
}

void Et_Run::frame() {
  camera_second += engine().frameTime();
  walk();
  pullCamera();
  ufoActs();
  leave();
}

void Et_Run::walk() {
  if (!et) return;
  if (et->position().x >= kUfoStop) {
    move(et, -kEtStep, 0);
    return;
  }
  if (ufo_disp == 1) return;
  if (et_anim) et_anim->setBool(kStopFlag, true);
  show(ufo);
  ufo_disp = 1;
}

void Et_Run::pullCamera() {
  // Once camera_flg is set the delay no longer counts, so resetting camera_second at the left end
  // does not let go of the camera. A refused pan leaves the flag at 0 and is tried again next
  // frame.
  if (camera_second < kPullDelay && camera_flg != 1) return;
  GameObject* cam = camera_track::cameraOf(*this, mainCamera);
  // It waits for a pan under way to end, then holds the track: the turn button cannot take the
  // camera back while the alien keeps it at the doors.
  if (!cam || !camera_track::beginPan(this, 2)) return;
  camera_flg = 1;
  Vec3 p = cam->position();
  if (p.x >= camera_track::kLeftEnd)
    cam->setPosition({p.x - camera_track::kStep, p.y, p.z});
  else
    camera_second = 0;
}

void Et_Run::ufoActs() {
  if (ufo_disp != 1) return;
  second += engine().frameTime();
  if (second < kUfoDelay) return;
  // Read on each frame after the delay, not remembered from when the UFO appeared.
  if (Inisial::size_flg == kSmall)
    liftThem();
  else
    riseAlone();
}

void Et_Run::liftThem() {
  // Music, sound and clock change once, though the lift itself takes many frames.
  if (bgm_flg != 1) {
    bgm_sound.stop();
    ufo_sound.play();
    Inisial::time_stop = 1;
    bgm_flg = 1;
  }
  // The first woman's height decides for all three; they move by equal steps and vanish together.
  if (bba && bba->position().y <= kLiftedAt) {
    for (GameObject* o : {bba, bba02, bba03}) move(o, 0, kRiseStep);
    return;
  }
  for (GameObject* o : {bba, bba02, bba03}) hide(o);
  ufo_disp = 0;
  bacume_flg = 1;
  if (et_anim) et_anim->setBool(kStopFlag, false);
}

// Never sets bacume_flg, so leave() does not reach the goal on this path.
void Et_Run::riseAlone() {
  if (et && et->position().y <= kLiftedAt) {
    move(et, 0, kRiseStep);
    return;
  }
  hide(et);
  ufo_disp = 0;
  if (ufo_anim) ufo_anim->setBool(kUpFlag, true);
}

void Et_Run::leave() {
  if (bacume_flg != 1 || !et) return;
  // From x -0.6 to -5.0 at 0.04 a frame, the walk off takes about 110 frames before the goal is
  // met.
  if (et->position().x >= kEtGone)
    move(et, -kEtStep, 0);
  else
    Inisial::game_goal = 1;
}

}  // namespace gu
