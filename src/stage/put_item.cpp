/*
 * Turns the release of a slot image into the use of its item. useSlot calls Touch_Item on the
 * image's SlotUse components; PutItem checks the stage, the camera and the locks there, then finds
 * the good by the slot's item string and starts her reaction. A goal item stops the countdown and
 * makes the winning move, while a wrong one goes through penalty::take.
 */
#include "stage/put_item.h"

#include "platform/anim/animator.h"
#include "platform/scene/engine_view.h"
#include "stage/frame_names.h"
#include "stage/penalty.h"
#include "stage/scroll_side.h"
#include "state/inisial.h"
#include "state/input_lock.h"
#include "state/slots.h"

namespace gu {

void PutItem::fields(Fields& f) {
  f("bba", bba);
  f("mainCamera", mainCamera);
  f("put_sound", put_sound);
}

void PutItem::handlers(Handlers& h) {
  h("Touch_Item", &PutItem::Touch_Item);
}

void PutItem::lookups(Lookups& l) {
  l.object(frame_names::slotName(slot_));
  if (const StageGoods* goods = requireGoods(*this, l))
    for (const Good& g : goods->goods)
      if (g.kind() != Good::Role::None) l.parameter(bba, g.flag());
}

void PutItem::sceneStart() {
  goods_ = StageGoods::of(object().scene());
}

void PutItem::setUp() {
  bba_anim = bba ? bba->animator() : nullptr;
  bbaanim_info = bba_anim;
  item = find(frame_names::slotName(slot_));
}

void PutItem::Touch_Item() {
  if (style_.logLock) engine().log().write(std::to_string(Inisial::popup_lock));
  if (stageDecided()) return;
  if (!inView()) return refused();
  // A camera refusal reaches the refused() hook, but a held use ends silently.
  if (held()) return;
  if (style_.putSound) put_sound.play();
  use(slotItem(slot_));
}

GameObject* PutItem::camera() const {
  return camera_track::cameraOf(*this, mainCamera);
}

bool PutItem::inView() const {
  const GameObject* cam = camera();
  if (!cam || style_.view == Style::View::Anywhere) return true;
  // Both views are upper bounds on x: a camera at 3 passes NotNextDoor (3 <= 7.5) but not
  // AtTheDoors (3 > -0.11).
  float end =
      style_.view == Style::View::AtTheDoors ? camera_track::kLeftEnd : camera_track::kRightEnd;
  return cam->position().x <= end;
}

bool PutItem::held() const {
  switch (style_.holds) {
    case Style::Holds::AnyReaction:
      return useLocked();
    case Style::Holds::OwnReaction:
      return Inisial::popup_lock == 1 || slotInterval(slot_) == 1;
    case Style::Holds::LockOnly:
      break;
  }
  return Inisial::popup_lock == 1;
}

void PutItem::use(const std::string& itemName) {
  const Good* good = goods_ ? goods_->find(itemName) : nullptr;
  // An item with no effect leaves here, so its slot image stays and no time is lost.
  if (!good || good->kind() == Good::Role::None) return;
  startReaction(good->flag());
  if (good->kind() == Good::Role::Goal) {
    Inisial::time_stop = 1;
    makeWinningMove();
  } else {
    penalty::take(good->penalty);
  }
}

void PutItem::startReaction(const std::string& flag, bool withInterval) {
  if (bba_anim) bba_anim->setBool(flag, true);
  if (withInterval) slotInterval(slot_) = 1;
  if (item) item->hideWithChildren();
}

void DragItem::handlers(Handlers& h) {
  h("clickUI", &DragItem::clickUI);
  h("dragIn", &DragItem::dragIn);
  h("dragOut", &DragItem::dragOut);
  h("useDropped", &DragItem::useDropped);
}

void DragItem::clickUI() {
  // Must run before the first dragIn moves the image, since dragOut returns it to the place saved
  // here.
  Vec3 p = object().position();
  Pos_x = p.x;
  Pos_y = p.y;
}

void DragItem::dragIn() {
  Vec2 at = engine().pointerPosition();
  object().setPosition({at.x, at.y, 0});
}

void DragItem::dragOut() {
  object().setPosition({Pos_x, Pos_y, 0});
}

void DragItem::useDropped() {
  useSlot(object());
}

void useSlot(GameObject& slotImage) {
  for (auto& c : slotImage.components())
    if (auto* use = dynamic_cast<SlotUse*>(c.get())) use->Touch_Item();
}

}  // namespace gu

namespace gu {

void Picked_Mark::setUp() {
  home_ = object().position();
}

void Picked_Mark::frame() {
  GameObject* picked = engine().pickedUp();
  // Once its use hides the picked image, the ring goes home even if pickedUp() still returns that
  // image.
  bool showing = picked && picked->shownInHierarchy();
  object().setPosition(showing ? picked->position() : home_);
  object().pose().alpha = showing ? 1.0f : 0.0f;
}

}  // namespace gu
