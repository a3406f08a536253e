/*
 * Binds script names to factories in the component registry. addFamily() covers one stage's shop,
 * item uses and old woman, addWalkers() the women who only walk, and registerFrameComponents() the
 * scripts that stages share. Where a script has a style, its factory captures it by value.
 */
#include "stage/families.h"

#include <memory>

#include "stage/door_controll.h"
#include "stage/frame_poller.h"
#include "stage/popups.h"
#include "stage/presentation.h"
#include "stage/scroll_side.h"
#include "stage/time_disp.h"

namespace gu {

// A null name skips that script and leaves it to the stage. Styles are copied into locals so that
// no factory refers to family, which may be gone by the time a component is built.
void addFamily(ComponentRegistry& r, const StageFamily& family) {
  if (family.shop) {
    Shop::Style style = family.shopStyle;
    r.add(family.shop, [style] { return std::make_unique<Shop>(style); });
  }
  // Slots count from 1 but puts from 0: slot 2 registers puts[1], with a default style.
  for (int slot = 1; slot <= 3; ++slot) {
    if (!family.puts[slot - 1]) continue;
    PutItem::Style style = slot == 1 ? family.slot1Style : PutItem::Style{};
    r.add(family.puts[slot - 1], [slot, style] { return std::make_unique<PutItem>(slot, style); });
  }
  if (family.walker) {
    BbaRun::Style style = family.walkerStyle;
    r.add(family.walker, [style] { return std::make_unique<BbaRun>(style); });
  }
}

void addWalkers(ComponentRegistry& r, std::initializer_list<const char*> names,
                Walker::Style style) {
  for (const char* name : names) r.add(name, [style] { return std::make_unique<Walker>(style); });
}

void registerFrameComponents(ComponentRegistry& r) {
  r.add<TimeDisp>("TimeDisp");
  r.add<Door_Controll>("Door_Controll");
  r.add<StageGoods>("StageGoods");
  for (const char* name : {"Drag_Item01", "Drag_Item02", "Drag_Item03"})
    r.add(name, [] { return std::make_unique<DragItem>(); });
  r.add<Close_Popup>("Close_Popup");
  r.add<Error_Close>("Error_Close");
  r.add<Scroll_Side>("Scroll_Side");
  r.add<FrameUnlockPoll>("FrameUnlockPoll");
  r.add<Time_Warning>("Time_Warning");
  r.add<Floor_Caption>("Floor_Caption");
  r.add<Tutorial_Hand>("Tutorial_Hand");
  r.add<TimesUp_Beat>("TimesUp_Beat");
  r.add<Picked_Mark>("Picked_Mark");
  r.add<Penalty_Pop>("Penalty_Pop");
  r.add<Coin_Flight>("Coin_Flight");
  r.add<Goal_Tumble>("Goal_Tumble");
}

}  // namespace gu
