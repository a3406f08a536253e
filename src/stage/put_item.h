#pragma once
// Using a bought item: the slot image is dragged and let go, and the slot's use runs. The goal
// item starts its reaction and pauses the countdown; any other item of the stage starts its
// reaction and costs time. Her approach script ends the reaction 1.5 s later. The three slots
// share one mechanism (PutItem) and differ only in the slot they serve.
#include <string>
#include <vector>

#include "platform/assets/registry.h"
#include "platform/audio/audio.h"
#include "platform/core/component.h"

namespace gu {

class Animator;

// What a stage's items do: the goal item, the other items, the time a wrong item costs.
struct StageItems {
  std::string goal;
  std::vector<std::string> others;
  float penalty = 5.0f;
  bool isOther(const std::string& item) const;
};

// A slot's item string and interval flag, by slot number 1..3.
std::string& slotItem(int slot);
int& slotInterval(int slot);
// The name of an item's reaction flag: "banana" -> "banana_flg".
std::string reactionFlag(const std::string& item);

class PutItem : public Component {
 public:
  GameObject* bba = nullptr;
  Animator* bba_anim = nullptr;
  const void* bbaanim_info = nullptr;  // the recorded animation state; nothing reads it
  GameObject* mainCamera = nullptr;
  GameObject* item = nullptr;  // the slot image "item01".."item03"
  AudioSource put_sound;

  void fields(Fields& f) override;
  void handlers(Handlers& h) override;
  void setUp() override;
  void Touch_Item();

 protected:
  PutItem(int slot, const StageItems& items) : slot_(slot), items_(items) {}
  int slot() const { return slot_; }
  // The use of this slot's item once the guard and lock have let it through.
  virtual void use(const std::string& itemName);

 private:
  int slot_;
  const StageItems& items_;
};

class Put_Item01 : public PutItem {
 public:
  Put_Item01();
};
class Put_Item02 : public PutItem {
 public:
  Put_Item02();
};
class Put_Item03 : public PutItem {
 public:
  Put_Item03();
};

// Moves a slot image with the pointer and puts it back home when let go. The slot images live
// on the canvas, so the pointer's canvas position is where the image goes.
class DragItem : public Component {
 public:
  float Pos_x = 0;
  float Pos_y = 0;

  void handlers(Handlers& h) override;
  void clickUI();
  void dragIn();
  void dragOut();
};

class Drag_Item01 : public DragItem {};
class Drag_Item02 : public DragItem {};
class Drag_Item03 : public DragItem {};

}  // namespace gu
