// The menus played as a player would: taps on the real title, select and ending scenes, with
// stage 1 won in between.
#include <gtest/gtest.h>

#include "session/session.h"
#include "state/inisial.h"

namespace gu::test {
namespace {

using I = Inisial;
const std::string kAssets = std::string(GOINGUP_SOURCE_DIR) + "/assets";

// Tests for the object itself, so a false answer means the engine finds nothing under that name.
bool shown(Session& h, const char* name) {
  return h.engine().find(name) != nullptr;
}

// Takes a new dump on each call, so the path is the one in use at that moment and not one from
// before a tap.
std::string sprite(Session& h, const char* name) {
  Json dump = h.dump();
  return dump["objects"][name]["sprite"].get<std::string>();
}

// The step after the tap gives a scene change a frame to happen; callers check the scene name
// straight afterwards.
void tapAndLoad(Session& h, const char* name) {
  h.tap(Target::name(name));
  h.step();
}

// A failed ASSERT here returns from this helper only, so the calling test carries on to its next
// line.
void winStageOne(Session& h) {
  h.tap(Target::tag("banana"));
  ASSERT_TRUE(shown(h, "Get_Popup"));
  h.tap(Target::name("GetClose_Btn"));
  h.wait(0.6);
  h.drag(Target::name("item01"), Target::name("bba"));
  h.wait(1.5 + 1.0 + 0.1);
  ASSERT_TRUE(shown(h, "next_btn"));
}

TEST(WalkthroughMenus, ContinueWinGoHomeAndPickFloorOneFromTheSelectScreen) {
  Session h({kAssets, ""});
  h.scene("title");
  // Nothing saved means Start has to open stage01, and the 2 found in end_stage later can only
  // come from the win.
  ASSERT_TRUE(h.store().all().empty()) << "an empty store";
  tapAndLoad(h, "Start_Btn");
  ASSERT_EQ(h.engine().sceneName(), "stage01");
  winStageOne(h);
  tapAndLoad(h, "next_btn");
  ASSERT_EQ(h.engine().sceneName(), "stage02");
  EXPECT_EQ(sprite(h, "floor_no1"), "sprites/digits/2.svg") << "the floor above the doors";
  // Home does not leave the floor by itself: the load follows the Yes in the next tap.
  h.tap(Target::name("Home_Btn"));
  tapAndLoad(h, "QuitYes_Btn");
  ASSERT_EQ(h.engine().sceneName(), "title");
  EXPECT_EQ(I::end_stage, 2) << "read back from the store";
  tapAndLoad(h, "Select_Btn");
  ASSERT_EQ(h.engine().sceneName(), "select");
  // With end_stage at 2 the boundary lies between floors 2 and 3: the highest floor counts as
  // reached, the one after it is locked.
  EXPECT_EQ(sprite(h, "floor01"), "sprites/menus/floors/floor01_reached.svg");
  EXPECT_EQ(sprite(h, "floor02"), "sprites/menus/floors/floor02_reached.svg");
  EXPECT_EQ(sprite(h, "floor03"), "sprites/menus/floors/floor03_locked.svg");
  tapAndLoad(h, "floor01");
  EXPECT_EQ(h.engine().sceneName(), "stage01");
  // Choosing an old floor moves stage back to 1 but must leave end_stage at 2.
  EXPECT_EQ(I::stage, 1);
  EXPECT_EQ(I::end_stage, 2);
}

TEST(WalkthroughMenus, AnOldFloorFromTheSelectScreenLeavesContinueAtTheHighest) {
  Session h({kAssets, ""});
  // Progress is put in the store before the title scene opens, since that is where the test
  // expects it to be picked up.
  h.store().set("Stage", 12);
  h.store().set("End_Stage", 12);
  h.store().set("Money", 4000);
  h.scene("title");
  tapAndLoad(h, "Select_Btn");
  h.tap(Target::name("floor13"));
  EXPECT_EQ(sprite(h, "bba"), "sprites/bba/portrait_refuse.svg") << "floor 13 is not reached";
  h.wait(1.6);
  tapAndLoad(h, "floor07");
  ASSERT_EQ(h.engine().sceneName(), "stage07");
  h.tap(Target::name("Home_Btn"));
  tapAndLoad(h, "QuitYes_Btn");
  tapAndLoad(h, "Start_Btn");
  // Start follows the highest floor, 12, and not floor 7, which was played last.
  EXPECT_EQ(h.engine().sceneName(), "stage12");
}

TEST(WalkthroughMenus, HelpThenResetThenContinue) {
  Session h({kAssets, ""});
  h.store().set("Stage", 3);
  h.store().set("End_Stage", 3);
  h.store().set("Money", 40);
  h.scene("title");
  h.tap(Target::name("Help_Btn"));
  h.wait(3.1);
  EXPECT_EQ(sprite(h, "help_disp"), "sprites/menus/help_page02.svg");
  h.tap(Target::name("close_btn"));
  EXPECT_FALSE(shown(h, "help_disp"));
  h.tap(Target::name("Reset_Btn"));
  h.tap(Target::name("ResetYes_Btn"));
  // Reset changes the money in memory alone: the store still holds 40, and Stage 3 there still
  // decides where Start leads.
  EXPECT_EQ(I::all_money, 5000);
  tapAndLoad(h, "Start_Btn");
  EXPECT_EQ(h.engine().sceneName(), "stage03");
  EXPECT_EQ(I::all_money, 5000);
  EXPECT_EQ(h.store().get("Money"), 40) << "saved only at the next save point";
}

TEST(WalkthroughMenus, TheEndingRunsToItsEndAndGoesHome) {
  Session h({kAssets, ""});
  h.store().set("Stage", 20);
  h.store().set("End_Stage", 20);
  h.store().set("Money", 9000);
  // The ending is opened directly, with no title scene before it, so the current floor is set by
  // hand.
  I::stage = 20;
  h.scene("ending");
  h.wait(2.1);
  EXPECT_TRUE(shown(h, "disp01"));
  EXPECT_THROW(h.tap(Target::name("Menu_Btn")), SessionError) << "no way back before the end";
  // Together with the first wait this makes 34.1 seconds, by which time the end object has to be
  // there.
  h.wait(32);
  ASSERT_TRUE(shown(h, "end"));
  tapAndLoad(h, "Menu_Btn");
  EXPECT_EQ(h.engine().sceneName(), "title");
  EXPECT_EQ(I::end_stage, 20);
  tapAndLoad(h, "Start_Btn");
  EXPECT_EQ(h.engine().sceneName(), "stage20");
}

}  // namespace
}  // namespace gu::test
