#pragma once
// Stage 4: wax, then mop. The wax prepares the floor (she sneezes at its suds, and
// stage04_flg remembers it); the mop used after it makes her slip, which wins the stage, while
// the mop without the wax is only a wrong item. The detergent is a wrong item whose reaction
// runs only from the middle slot: from slots 1 and 3 it costs its time but sets no interval, so
// her suds look stays and no use lock holds. Everything else is the frame's shared mechanism.
#include <string>

#include "stage/bba_run.h"
#include "stage/put_item.h"

namespace gu::stage04 {

inline constexpr const char* kWax = "wax";
inline constexpr const char* kMop = "mop";
inline constexpr const char* kSenzai = "senzai";
// Her looks: the detergent's (also the wax's), the mop's without the wax, and her slip.
inline constexpr const char* kSudsFlag = "senzai_flg";
inline constexpr const char* kMopFlag = "mop_flg";
inline constexpr const char* kSlipFlag = "wax_flg";
// The one slot whose detergent starts a reaction.
inline constexpr int kSenzaiReactionSlot = 2;

class Put04Item : public PutItem {
 public:
  using PutItem::PutItem;
  void lookups(Lookups& l) override;

 protected:
  void use(const std::string& itemName) override;
};

class Bba04Run : public BbaRun {
 public:
  void lookups(Lookups& l) override;

 protected:
  void endReaction(int slot, const std::string& item) override;
};

}  // namespace gu::stage04
