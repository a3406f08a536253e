#include "stages/stages.h"

#include "stage/families.h"

namespace gu {

namespace stage04 {
void registerComponents(ComponentRegistry& registry);
}
namespace stage05 {
void registerComponents(ComponentRegistry& registry);
}
namespace stage06 {
void registerComponents(ComponentRegistry& registry);
}
namespace stage07 {
void registerComponents(ComponentRegistry& registry);
}
namespace stage08 {
void registerComponents(ComponentRegistry& registry);
}
namespace stage09 {
void registerComponents(ComponentRegistry& registry);
}
namespace stage10 {
void registerComponents(ComponentRegistry& registry);
}
namespace stage11 {
void registerComponents(ComponentRegistry& registry);
}
namespace stage12 {
void registerComponents(ComponentRegistry& registry);
}
namespace stage13 {
void registerComponents(ComponentRegistry& registry);
}
namespace stage14 {
void registerComponents(ComponentRegistry& registry);
}
namespace stage15 {
void registerComponents(ComponentRegistry& registry);
}
namespace stage16 {
void registerComponents(ComponentRegistry& registry);
}
namespace stage17 {
void registerComponents(ComponentRegistry& registry);
}
namespace stage18 {
void registerComponents(ComponentRegistry& registry);
}
namespace stage19 {
void registerComponents(ComponentRegistry& registry);
}
namespace stage20 {
void registerComponents(ComponentRegistry& registry);
}

namespace {

// Stages whose shop, item uses and walker are the frame's shared scripts, named for the stage.
// What each sells and what each item does is in its scene (StageGoods).
const StageFamily kFamilies[] = {
    {"getItem", {"Put_Item01", "Put_Item02", "Put_Item03"}, "Bba_Run"},
    {"getItem02", {"Put02_Item01", "Put02_Item02", "Put02_Item03"}, "Bba02_Run", {true}},
    {"getItem03", {"Put03_Item01", "Put03_Item02", "Put03_Item03"}, "Bba03_Run", {}, {true}},
    // Stage 4's item uses and walker are its own policy (stage04/); its shop is the plain one.
    {"getItem04", {nullptr, nullptr, nullptr}, nullptr},
    // Stages 6, 10, 19 and 20: the plain shop (stage 20's sells nothing); their item uses and
    // walkers are their own (stage06/, stage10/, stage19/, stage20/).
    {"getItem06", {nullptr, nullptr, nullptr}, nullptr},
    {"getItem10", {nullptr, nullptr, nullptr}, nullptr},
    {"getItem19", {nullptr, nullptr, nullptr}, nullptr},
    {"getItem20", {nullptr, nullptr, nullptr}, nullptr},
    // Stage 14's slot 1 keeps the plain use (only its sound comes of it there); its shop, the
    // stone's throw and the three walkers are its own (stage14/).
    {nullptr, {"put14_Item", nullptr, nullptr}, nullptr},
};

}  // namespace

void registerStageComponents(ComponentRegistry& r) {
  for (const StageFamily& family : kFamilies) addFamily(r, family);
  stage04::registerComponents(r);
  stage05::registerComponents(r);
  stage06::registerComponents(r);
  stage07::registerComponents(r);
  stage08::registerComponents(r);
  stage09::registerComponents(r);
  stage10::registerComponents(r);
  stage11::registerComponents(r);
  stage12::registerComponents(r);
  stage13::registerComponents(r);
  stage14::registerComponents(r);
  stage15::registerComponents(r);
  stage16::registerComponents(r);
  stage17::registerComponents(r);
  stage18::registerComponents(r);
  stage19::registerComponents(r);
  stage20::registerComponents(r);
}

}  // namespace gu
