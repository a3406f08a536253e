/*
 * Runs the straw-pile stage. Touch08_Item counts the taps on each pile, and when the duckling's
 * pile goes, duckOut() stops time, locks input and raises item01_interval. Bba08_Run watches that
 * flag in its own frame and plays the ending: the duckling's walk, the camera pan and finally the
 * goal.
 */
#include "stages/stage08/stage08.h"

#include "platform/anim/animator.h"
#include "platform/scene/engine_view.h"
#include "stage/bba_run.h"
#include "stage/frame_names.h"
#include "stage/scroll_side.h"
#include "state/inisial.h"
#include "state/input_lock.h"
#include "state/objects.h"

namespace gu {

using namespace stage08;

namespace {

void moveLeft(GameObject* o, float dx) {
  if (!o) return;
  Vec3 p = o->position();
  o->setPosition({p.x - dx, p.y, p.z});
}

}  // namespace

void Touch08_Item::fields(Fields& f) {
  f("bba", bba);
  f("kogamo", kogamo);
  f("sp_wara02", sp_wara02);
  f("sp_wara03", sp_wara03);
  f("kamo_sound", kamo_sound);
  f("wara_sound", wara_sound);
}

void Touch08_Item::lookups(Lookups& l) {
  for (const char* name : kPileNames) l.object(name);
  for (const char* tag : kPileTags) l.tag(tag);
  l.parameter(bba, kCharmed);
}

void Touch08_Item::setUp() {
  bba_anim = bba ? bba->animator() : nullptr;
  wara = find(kPileNames[0]);
  wara02 = find(kPileNames[1]);
  wara03 = find(kPileNames[2]);
  img_wara = imageOf(wara);
  img_wara02 = imageOf(wara02);
  img_wara03 = imageOf(wara03);
  // Kept out of sight until duckOut() shows it.
  hide(kogamo);
}

void Touch08_Item::frame() {
  delayedUnlockPoll(second, engine().frameTime());
  auto tag = tapPick(engine());
  if (!tag) return;
  object_name = *tag;
  engine().log().write(object_name);
  // The tap is logged even when it is refused. duckOut() sets popup_lock, so the remaining piles
  // stop responding once the duckling is out.
  if (Inisial::popup_lock == 1 || stageDecided()) return;
  if (object_name == kPileTags[0])
    tapPile(wara, img_wara, wara_cnt, true);
  else if (object_name == kPileTags[1])
    tapPile(wara02, img_wara02, wara02_cnt, false);
  else if (object_name == kPileTags[2])
    tapPile(wara03, img_wara03, wara03_cnt, false);
}

void Touch08_Item::tapPile(GameObject* pile, Sprite* image, int& count, bool hidesTheDuckling) {
  wara_sound.play();
  // The count holds the taps before this one: 0 gives the second look, 1 the third, and 2
  // (kTapsToClear - 1) removes the pile. Afterwards it stands at 3, which matches no branch.
  if (count == 0) {
    if (image) image->setSprite(sp_wara02);
  } else if (count == 1) {
    if (image) image->setSprite(sp_wara03);
  } else if (count == kTapsToClear - 1) {
    hide(pile);
    if (hidesTheDuckling) duckOut();
  }
  ++count;
}

void Touch08_Item::duckOut() {
  show(kogamo);
  kamo_sound.play();
  if (bba_anim) bba_anim->setBool(kCharmed, true);
  // Hands over to Bba08_Run, whose duckWalk() runs for as long as this is 1.
  Inisial::item01_interval = 1;
  Inisial::popup_lock = 1;
  Inisial::time_stop = 1;
  makeWinningMove();
}

void Bba08_Run::fields(Fields& f) {
  Walker::fields(f);
  f("kogamo", kogamo);
  f("kamo", kamo);
  f("kogamo_sound", kogamo_sound);
  f("mainCamera", mainCamera);
  f("sp_left", sp_left);
  f("sp_right", sp_right);
}

void Bba08_Run::lookups(Lookups& l) {
  l.object(frame_names::kTurnButton);
}

void Bba08_Run::setUp() {
  Walker::setUp();
  obj_button = find(frame_names::kTurnButton);
  img_turn = imageOf(obj_button);
}

void Bba08_Run::frame() {
  Walker::frame();
  // Outside the check below, so the duck walks from the first frame on, whether or not the
  // duckling is out.
  moveLeft(kamo, kDuckStep);
  if (Inisial::item01_interval == 1) duckWalk();
}

void Bba08_Run::duckWalk() {
  second += engine().frameTime();
  if (second < kWalkOff) {
    moveLeft(kogamo, kDucklingStep);
  } else {
    bgm_sound.stop();
    kogamo_sound.stop();
    Inisial::game_goal = 1;
    // Ends the calls to duckWalk(), so the goal is set once. The pan is stepped from there too and
    // gets no further steps after this frame.
    Inisial::item01_interval = 0;
  }
  // The window only raises the flag. It then stays 1 until cameraPan() finishes, so a pan begun at
  // 2 s may run on past 3 s.
  if (second >= kPanFrom && second < kPanUntil) camera_flg = 1;
  if (camera_flg == 1) cameraPan();
}

void Bba08_Run::cameraPan() {
  GameObject* camera = camera_track::cameraOf(*this, mainCamera);
  if (!camera) return;
  // On the track like every mover: a turn under way ends first, and none starts meanwhile.
  if (!camera_track::beginPan(this, 2) || !camera_track::panStep(this, *camera, 2)) return;
  // Reached once both track calls have returned true. Until then camera_flg stays 1 and the next
  // frame of the walk tries again.
  if (img_turn) img_turn->setSprite(sp_right);
  camera_flg = 0;
}

}  // namespace gu
