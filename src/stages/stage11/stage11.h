#pragma once
// Stage 11: three old women. The first is in the hall from the start; 0.8 s in, her two friends
// walk in from either side, and input is held until the one from the right is in place. The bun
// shop next door sells three articles (the scene's goods). One single bun, the goal, is one too
// few for three: the first woman fights for it, the other two vanish in the scuffle, time stops
// and the floor is cleared 1 s later. A box or a steamer of buns, the wrong ones, feeds all
// three and costs 5 s. The shop and the first woman's walk are the frame's (getItem11 and
// Bba11_Run01, her reaction 1.0 s long); the slots' uses and the two friends are this stage's.
#include <string>

#include "platform/audio/audio.h"
#include "platform/scene/component.h"
#include "platform/scene/registry.h"
#include "stage/bba_run.h"
#include "stage/put_item.h"

namespace gu {

class Animator;

namespace stage11 {

inline constexpr const char* kEatFlag = "eat_flg";
inline constexpr const char* kSlot1Log = "アイテム01";
inline constexpr float kFirstReaction = 1.0f;   // seconds the first woman's reaction lasts
inline constexpr float kFriendReaction = 1.5f;  // the longest a friend's reaction lasts
inline constexpr float kEntranceAt = 0.8f;      // seconds before her friends walk in
inline constexpr float kEntranceStep = 0.1f;    // world units they walk per frame
inline constexpr float kRightStops = 0.6f;      // the friend from the right walks while x >= this
inline constexpr float kLeftStops = -1.5f;      // the friend from the left walks while x <= this

}  // namespace stage11

// Using the article of one slot on the three of them. One class serves the three slots.
class Put11_Item : public PutItem {
 public:
  GameObject* bba02 = nullptr;
  Animator* bba02_anim = nullptr;
  GameObject* bba03 = nullptr;
  Animator* bba03_anim = nullptr;
  AudioSource battle_sound;  // the scuffle over the single bun
  AudioSource eat_sound;     // three friends munching

  using PutItem::PutItem;
  void fields(Fields& f) override;
  void lookups(Lookups& l) override;
  void setUp() override;

 protected:
  void use(const std::string& itemName) override;
};

// A friend: her approach (a small step every frame of a window), her walk in, and the end of her
// eating (timed with `second`).
class Bba11_Friend : public Walker {
 public:
  float disp_second = 0;

  Bba11_Friend() : Walker({false, nullptr}) {}
  void lookups(Lookups& l) override;
  void frame() override;

 protected:
  // One frame of her walk in; false once she is in place.
  virtual bool walkIn() = 0;
  virtual void inPlace() {}

 private:
  void reaction();
};

// From the right; she holds the input until she is in place.
class Bba11_Run02 : public Bba11_Friend {
 public:
  float lock_off = 0;

  void setUp() override;

 protected:
  bool walkIn() override;
  void inPlace() override;
};

// From the left.
class Bba11_Run03 : public Bba11_Friend {
 protected:
  bool walkIn() override;
};

}  // namespace gu
