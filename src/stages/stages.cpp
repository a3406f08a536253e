#include "stages/stages.h"

#include "stage/families.h"

namespace gu {

// Every floor whose folder registers scripts of its own (src/stages/stageNN/register.cpp
// defines stageNN::registerComponents): its number and its folder. A new floor is one line here.
#define GU_FLOOR_FOLDERS(FLOOR) \
  FLOOR(4, stage04)             \
  FLOOR(5, stage05)             \
  FLOOR(6, stage06)             \
  FLOOR(7, stage07)             \
  FLOOR(8, stage08)             \
  FLOOR(9, stage09)             \
  FLOOR(10, stage10)            \
  FLOOR(11, stage11)            \
  FLOOR(12, stage12)            \
  FLOOR(13, stage13)            \
  FLOOR(14, stage14)            \
  FLOOR(15, stage15)            \
  FLOOR(16, stage16)            \
  FLOOR(17, stage17)            \
  FLOOR(18, stage18)            \
  FLOOR(19, stage19)            \
  FLOOR(20, stage20)

#define GU_DECLARE_FLOOR(number, folder)                \
  namespace folder {                                    \
  void registerComponents(ComponentRegistry& registry); \
  }
GU_FLOOR_FOLDERS(GU_DECLARE_FLOOR)
#undef GU_DECLARE_FLOOR

namespace {

struct FloorFolder {
  int number;
  void (*registerComponents)(ComponentRegistry& registry);
};

#define GU_FLOOR_ENTRY(number, folder) {number, folder::registerComponents},
const FloorFolder kFloorFolders[] = {GU_FLOOR_FOLDERS(GU_FLOOR_ENTRY)};
#undef GU_FLOOR_ENTRY
#undef GU_FLOOR_FOLDERS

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
  for (const FloorFolder& floor : kFloorFolders) floor.registerComponents(r);
}

}  // namespace gu
