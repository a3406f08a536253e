#pragma once
// Using a slot's item. Each floor's slot-use class (PutItem, or a floor's own derived from it)
// is a SlotUse on the slot image; the frame reaches it only through useSlot, on the release of
// the dragged image (DragItem). Any other way to use a slot (an assist that places the item
// without a drag) calls useSlot the same way, so every floor's guards and locks apply to it.
namespace gu {

class GameObject;

class SlotUse {
 public:
  virtual ~SlotUse() = default;
  // The use of this slot's item, behind the guard (decided stage, camera, locks) of PutItem.
  virtual void Touch_Item() = 0;
};

// Uses the item of the slot whose image this is, through its SlotUse components.
void useSlot(GameObject& slotImage);

}  // namespace gu
