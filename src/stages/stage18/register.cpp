#include "platform/assets/registry.h"
#include "stages/stage18/stage18.h"

namespace gu::stage18 {

namespace {
template <int Slot>
struct Put18_ItemN : Put18_Item {
  Put18_ItemN() : Put18_Item(Slot) {}
};
// The first old woman's script starts the stage music, as on every floor.
struct Bba18_Run01WithMusic : Bba18_Run01 {
  void setUp() override {
    Bba18_Run01::setUp();
    bgm_sound.play();
  }
};
}  // namespace

void registerComponents(ComponentRegistry& r) {
  r.add<getItem18>("getItem18");
  r.add<Put18_ItemN<1>>("Put18_Item01");
  r.add<Put18_ItemN<2>>("Put18_Item02");
  r.add<Bba18_Run01WithMusic>("Bba18_Run01");
  r.add<Bba18_Run>("Bba18_Run02");
  r.add<Bba18_Run>("Bba18_Run03");
  r.add<Rumba_Catch>("Rumba_Catch");
}

}  // namespace gu::stage18
