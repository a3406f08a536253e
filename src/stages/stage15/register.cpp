#include "platform/assets/registry.h"
#include "stages/stage15/stage15.h"

namespace gu::stage15 {

namespace {
template <int Slot>
struct Put15_ItemN : Put15_Item {
  Put15_ItemN() : Put15_Item(Slot) {}
};
// The first old woman's script starts the stage music.
struct Bba15_Run01 : Bba15_Run {
  void setUp() override {
    Bba15_Run::setUp();
    bgm_sound.play();
  }
};
}  // namespace

void registerComponents(ComponentRegistry& r) {
  r.add<getItem15>("getItem15");
  r.add<Put15_ItemN<1>>("Put15_Item01");
  r.add<Put15_ItemN<2>>("Put15_Item02");
  r.add<Put15_ItemN<3>>("Put15_Item03");
  r.add<Bba15_Run01>("Bba15_Run01");
  r.add<Bba15_Run>("Bba15_Run02");
  r.add<Bba15_Run>("Bba15_Run03");
}

}  // namespace gu::stage15
