/*
 * Registers the stage's components by name. Both steering buttons are one class, told apart by the
 * side given in the factory; the second and third women are plain walkers.
 */
#include "platform/scene/registry.h"
#include "stage/families.h"
#include "stages/stage16/stage16.h"

namespace gu::stage16 {

void registerComponents(ComponentRegistry& r) {
  r.add<getItem16>("getItem16");
  r.add<Put16_Item01>("Put16_Item01");
  r.add<Bba16_Run01>("Bba16_Run01");
  addWalkers(r, {"Bba16_Run02", "Bba16_Run03"}, kWalk);
  r.add<Hall_Down>("Hall_Down");
  r.add<Rebar_Touch>("Rebar_Touch");
  r.add("Left_btn", [] { return std::make_unique<SteerButton>(SteerButton::kLeft); });
  r.add("Right_Btn", [] { return std::make_unique<SteerButton>(SteerButton::kRight); });
}

}  // namespace gu::stage16
