#pragma once
// Using a bought item: the slot image is dragged and let go, and the slot's use runs. The goal
// item starts its reaction and pauses the countdown; a wrong item starts its reaction and costs
// time; what each item does is the scene's StageGoods. One class serves the three slots of
// every stage (Put_Item01, Put02_Item03, ...): it differs only in the slot it serves and its
// Style. It is also every floor's guarded use: the guard (the stage decided, where the camera
// stands, the input lock and the reactions) is its Style, and a floor whose items do something
// of their own overrides use(), as floor 4 does.
#include <string>

#include "platform/audio/audio.h"
#include "platform/scene/component.h"
#include "platform/scene/registry.h"
#include "stage/slot_use.h"
#include "stage/stage_goods.h"

namespace gu {

class Animator;

class PutItem : public Component, public SlotUse {
 public:
  struct Style {
    // Where the camera must stand for a use to go ahead.
    enum class View {
      NotNextDoor,  // anywhere but the next room: at the doors or on its way
      AtTheDoors,   // right at the doors' end of its track
      Anywhere,     // the floor's use looks at the camera itself
    };
    // What holds a use back, besides the input lock.
    enum class Holds {
      AnyReaction,  // a reaction running from any slot
      OwnReaction,  // a reaction running from this slot
      LockOnly,     // nothing else
    };
    bool logLock = false;  // write the input lock's value to the log at every use (slot 1)
    View view = View::NotNextDoor;
    Holds holds = Holds::AnyReaction;
    bool putSound = true;  // the put sound at every use let through (else the floor's use plays)
  };

  GameObject* bba = nullptr;
  Animator* bba_anim = nullptr;
  const void* bbaanim_info = nullptr;  // the recorded animation state; nothing reads it
  GameObject* mainCamera = nullptr;
  GameObject* item = nullptr;  // the slot image "item01".."item03"
  AudioSource put_sound;

  explicit PutItem(int slot) : slot_(slot) {}
  PutItem(int slot, Style style) : slot_(slot), style_(style) {}

  void fields(Fields& f) override;
  void handlers(Handlers& h) override;
  void lookups(Lookups& l) override;
  void sceneStart() override;
  void setUp() override;
  void Touch_Item() override;

 protected:
  int slot() const { return slot_; }
  const StageGoods* goods() const { return goods_; }
  GameObject* camera() const;  // the scene's camera (mainCamera, or the engine's)
  // The use of this slot's item once the guards and locks have let it through.
  virtual void use(const std::string& itemName);
  // A use the camera's place refused (the stage undecided).
  virtual void refused() {}
  // Her reaction: its animator flag on, the slot's reaction running (unless told otherwise),
  // the slot image gone for good.
  void startReaction(const std::string& flag, bool withInterval = true);

 private:
  // The guard after the decided stage: the camera where the style wants it, nothing holding.
  bool inView() const;
  bool held() const;
  int slot_;
  Style style_;
  const StageGoods* goods_ = nullptr;
};

// Moves a slot image with the pointer and puts it back home when let go, then uses its item
// (useSlot): the release of a dragged image is the one use gesture. A plain tap on a slot
// (pressed and let go without a drag) uses nothing. The slot images live on the canvas, so the
// pointer's canvas position is where the image goes.
class DragItem : public Component {
 public:
  float Pos_x = 0;
  float Pos_y = 0;

  void handlers(Handlers& h) override;
  void clickUI();
  void dragIn();
  void dragOut();
  void useDropped();
};

// Under tap-to-place ("Assist_Tap") a tap on a slot picks its item up (Engine::setTapToDrag) and
// the next tap places it, as a drag let go there would: this ring shows the picked slot
// meanwhile. It waits at its home when nothing is picked, so a run's dump is the same either way.
class Picked_Mark : public Component {
 public:
  void setUp() override;
  void frame() override;

 private:
  Vec3 home_;
};

}  // namespace gu
