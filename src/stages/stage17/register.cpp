#include "platform/assets/registry.h"
#include "stages/stage17/stage17.h"

namespace gu::stage17 {

namespace {
template <int Slot>
struct Put17_ItemN : Put17_Item {
  Put17_ItemN() : Put17_Item(Slot) {}
};
}  // namespace

void registerComponents(ComponentRegistry& r) {
  r.add<getItem17>("getItem17");
  r.add<Put17_ItemN<1>>("Put17_Item01");
  r.add<Put17_ItemN<2>>("Put17_Item02");
  r.add<Put17_ItemN<3>>("Put17_Item03");
  r.add<Bba17_Run01>("Bba17_Run01");
  r.add<Bba17_Run>("Bba17_Run02");
  r.add<Bba17_Run>("Bba17_Run03");
}

}  // namespace gu::stage17
