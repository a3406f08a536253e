#include "menus/menus.h"

#include "menus/floor_disp.h"
#include "menus/leavers.h"
#include "menus/title.h"

namespace gu {

void registerMenuComponents(ComponentRegistry& r) {
  r.add<Start_Btn>("Start_Btn");
  r.add<Retry_Btn>("Retry_Btn");
  r.add<Next_Btn>("Next_Btn");
  r.add<Home_Btn>("Home_Btn");
  r.add<Menu_Btn>("Menu_Btn");
  r.add<MenuOver_Btn>("MenuOver_Btn");
  r.add<Floor_Disp>("Floor_Disp");
}

}  // namespace gu
