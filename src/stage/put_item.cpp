#include "stage/put_item.h"

#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "stages/stage01/stage01.h"
#include "state/inisial.h"
#include "state/input_lock.h"

namespace gu {

namespace {
constexpr float kCameraRightEnd = 7.5f;
const char* const kSlotNames[4] = {"", "item01", "item02", "item03"};
}  // namespace

bool StageItems::isOther(const std::string& item) const {
  return std::find(others.begin(), others.end(), item) != others.end();
}

std::string& slotItem(int slot) {
  return slot == 1 ? Inisial::item01 : slot == 2 ? Inisial::item02 : Inisial::item03;
}

int& slotInterval(int slot) {
  return slot == 1   ? Inisial::item01_interval
         : slot == 2 ? Inisial::item02_interval
                     : Inisial::item03_interval;
}

std::string reactionFlag(const std::string& item) {
  return item + "_flg";
}

void PutItem::fields(Fields& f) {
  f("bba", bba);
  f("mainCamera", mainCamera);
  f("put_sound", put_sound);
}

void PutItem::handlers(Handlers& h) {
  h("Touch_Item", &PutItem::Touch_Item);
}

void PutItem::setUp() {
  bba_anim = bba ? bba->animator() : nullptr;
  bbaanim_info = bba_anim;
  item = engine().find(kSlotNames[slot_]);
}

void PutItem::Touch_Item() {
  GameObject* camera = mainCamera ? mainCamera : engine().mainCamera();
  if (camera && camera->position().x > kCameraRightEnd) return;
  if (useLocked()) return;
  put_sound.play();
  use(slotItem(slot_));
}

void PutItem::use(const std::string& itemName) {
  bool goal = itemName == items_.goal;
  if (!goal && !items_.isOther(itemName)) return;
  if (bba_anim) bba_anim->setBool(reactionFlag(itemName), true);
  slotInterval(slot_) = 1;
  if (goal) Inisial::time_stop = 1;
  if (item) item->hideWithChildren();
  if (!goal) Inisial::second -= items_.penalty;
}

Put_Item01::Put_Item01() : PutItem(1, stage01::kItems) {}
Put_Item02::Put_Item02() : PutItem(2, stage01::kItems) {}
Put_Item03::Put_Item03() : PutItem(3, stage01::kItems) {}

void DragItem::handlers(Handlers& h) {
  h("clickUI", &DragItem::clickUI);
  h("dragIn", &DragItem::dragIn);
  h("dragOut", &DragItem::dragOut);
}

void DragItem::clickUI() {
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

}  // namespace gu
