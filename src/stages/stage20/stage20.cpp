/*
 * Plays a hitting game between two independent components. One moves the UFO on its own timer; the
 * other brings the swatter to each press, parks it again after a delay and counts hits through its
 * trigger. They share no fields: they meet only when the colliders touch and the tag is "ufo".
 */
#include "stages/stage20/stage20.h"

#include "platform/physics/collider.h"
#include "platform/scene/engine_view.h"
#include "platform/services/random.h"
#include "state/inisial.h"
#include "state/objects.h"
#include "state/player_settings.h"

namespace gu {

using namespace stage20;

void Attach_Ufo::fields(Fields& f) {
  f("haetataki", haetataki);
  f("ufo", ufo);
  f("sp_attach01", sp_attach01);
  f("sp_attach02", sp_attach02);
  f("obj_renda", obj_renda);
  f("obj_renda100", obj_renda100);
  f("obj_renda10", obj_renda10);
  f("obj_renda1", obj_renda1);
  digits.fields(f);
  f("img_hall", img_hall);
  f("hit_num", hit_num);
  f("counter_sound", counter_sound);
  f("hit_sound", hit_sound);
  f("bgm_sound", bgm_sound);
}

// Falls back to the object this script sits on when no separate swatter is given.
GameObject* Attach_Ufo::swatter() {
  return haetataki ? haetataki : &object();
}

void Attach_Ufo::park() {
  GameObject* s = swatter();
  // It is moved away rather than hidden; only x changes, so the height of the last press stays.
  s->setPosition({kParkedX, s->position().y, 0});
}

void Attach_Ufo::setUp() {
  park();
  img_haetataki = imageOf(swatter());
  img_renda100 = imageOf(obj_renda100);
  img_renda10 = imageOf(obj_renda10);
  img_renda1 = imageOf(obj_renda1);
  for (GameObject* o : {obj_renda, obj_renda100, obj_renda10, obj_renda1}) hide(o);
  bgm_sound.play();  // the stage music starts with the scene; the last hit stops it
}

void Attach_Ufo::frame() {
  if (engine().pointerWentDown()) {
    Vec2 at = engine().screenToWorld(engine().pointerPosition());
    swatter()->setPosition({at.x, at.y, 0});
    // `second` is not restarted here: a press 0.3 s into a swat moves the swatter, but it still
    // parks about 0.2 s later.
    mouse_touch = 1;
    if (disp_flg != 1) {
      disp_flg = 1;
      counter_sound.play();
      for (GameObject* o : {obj_renda, obj_renda100, obj_renda10, obj_renda1}) show(o);
      func_HitDisp();
    }
  }
  if (mouse_touch != 1) return;
  second += engine().frameTime();
  if (second < kSwatLength) return;
  park();
  // Undoes the striking picture set by a hit, ready for the next press.
  if (img_haetataki) img_haetataki->setSprite(sp_attach01);
  mouse_touch = 0;
  second = 0;
}

void Attach_Ufo::triggerEnter(Collider& other) {
  if (other.object->tag() == "ufo") {
    if (img_haetataki) img_haetataki->setSprite(sp_attach02);
    hit_sound.play();
    player_settings::vibrate(engine(), 30);  // a hit, felt
    // Counts down from 5, so the fifth touch brings it to 0 and meets the goal below.
    hit_num -= 1;
    func_HitDisp();
  }
  if (hit_num <= 0) {
    bgm_sound.stop();
    hide(ufo);
    Inisial::game_goal = 1;
  }
}

void Attach_Ufo::func_HitDisp() {
  drawDigits(hit_num, {img_renda100, img_renda10, img_renda1}, digits);
}

void Ufo_Run::fields(Fields& f) {
  f("ufo_bba", ufo_bba);
}

float Ufo_Run::randomSigned(float magnitude) {
  float v = engine().random().range(0.0f, magnitude);
  // A second draw picks the sign: 1.2 becomes -1.2 on a 0 and stays 1.2 otherwise.
  return engine().random().range(0, 2) == 0 ? -v : v;
}

void Ufo_Run::frame() {
  second += engine().frameTime();
  // Place and size change together on the same frame, and both hold until the next jump.
  if (second < kJumpEvery) return;
  ufo_x = randomSigned(kJumpX);
  ufo_y = randomSigned(kJumpY);
  if (ufo_bba) ufo_bba->setPosition({ufo_x, ufo_y, 0});
  second = 0;
  bba_scale = engine().random().range(kSmallest, kLargest);
  // One value for both axes keeps her proportions.
  if (ufo_bba) ufo_bba->setLocalScale({bba_scale, bba_scale, 0});
}

void Attach_Ufo::lookups(Lookups& l) {
  // The tag that triggerEnter() compares against to count a hit.
  l.tag("ufo");
}

}  // namespace gu
