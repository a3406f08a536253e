// Stage 4: the wax prepares the floor, the mop after it wins; the mop alone, and the detergent,
// are wrong items.
#include <gtest/gtest.h>

#include "play.h"

namespace gu::test {
namespace {

using I = Inisial;

// Buys the goods in this order (slots 1, 2, 3) with plenty of coins.
Player buying(std::initializer_list<const char*> goods) {
  // The checks in here are EXPECTs because a fatal ASSERT returns without a value and cannot
  // compile in a function that returns a Player.
  Player p(4, 5000);
  for (const char* tag : goods) EXPECT_TRUE(p.buyAndClose(tag)) << tag;
  return p;
}

TEST(Stage4, WaxThenMopCostsNoTimeAndWins) {
  Player p = buying({"wax", "mop"});
  float before = I::second;
  p.use(1);
  EXPECT_TRUE(p.flag("senzai_flg")) << "the wax's suds";
  EXPECT_EQ(I::stage04_flg, 1);
  EXPECT_EQ(I::item01_interval, 0) << "no reaction follows the wax, and no use lock";
  // Follows the wax directly, with no wait, because the wax starts no reaction that would lock the
  // slots.
  p.use(2);
  EXPECT_EQ(I::time_stop, 1) << "the countdown freezes at the mop's use";
  EXPECT_TRUE(p.flag("wax_flg"));
  // 12 frames for the wax's drag and 11 for the mop's, whose use freezes the clock: 23 / 60 is
  // about 0.38 s. The tolerance is little more than one frame.
  EXPECT_NEAR(before - I::second, 23 / 60.0f, 0.02f) << "only the drags' running frames";
  p.h().wait(1.55);
  EXPECT_EQ(I::game_goal, 1);
  // Winning also uses up the prepared floor, so the flag is back at 0.
  EXPECT_EQ(I::stage04_flg, 0);
}

TEST(Stage4, MopThenWaxWastesTheMop) {
  Player p = buying({"mop", "wax"});
  float before = I::second;
  p.use(1);
  EXPECT_TRUE(p.flag("mop_flg"));
  // A penalty of 5 s plus the 12 frames of the drag, 5.2 s in all.
  EXPECT_NEAR(before - I::second, 5 + 12 / 60.0f, 0.02f);
  p.h().wait(1.55);
  EXPECT_FALSE(p.flag("mop_flg"));
  // The same two goods as in the winning order, yet the mop was already spent by its first use.
  p.use(2);
  EXPECT_EQ(I::stage04_flg, 1) << "the wax sets the flag, but no mop is left";
  EXPECT_FALSE(p.shown("mop")) << "and it cannot be bought again";
  p.h().wait(30);
  EXPECT_EQ(p.scene(), "gameover");
}

TEST(Stage4, TheDetergentsReactionRunsOnlyFromTheMiddleSlot) {
  struct Case {
    const char* why;
    std::vector<const char*> goods;
    int slot;
    bool lockHolds;
    bool sudsAfter;  // her suds look 1.6 s later
  };
  const Case cases[] = {
      {"slot 1: no reaction, the look stays", {"senzai", "wax"}, 1, false, true},
      {"slot 2: a reaction of 1.5 s that locks", {"wax", "senzai"}, 2, true, false},
      {"slot 3: no reaction, the look stays", {"wax", "mop", "senzai"}, 3, false, true},
  };
  for (const Case& c : cases) {
    // A new Player for each case, so slots, coins and countdown start afresh.
    Player p(4, 5000);
    for (const char* tag : c.goods) ASSERT_TRUE(p.buyAndClose(tag)) << c.why;
    float before = I::second;
    p.use(c.slot);
    // The penalty is the same from each slot; only the reaction and its lock differ.
    EXPECT_NEAR(before - I::second, 5 + 12 / 60.0f, 0.02f) << c.why;
    EXPECT_EQ(slotIntervalOf(c.slot), c.lockHolds ? 1 : 0) << c.why;
    // Just past the 1.5 s reaction. Its end is what clears the suds look, so from slots 1 and 3,
    // where none runs, the look stays.
    p.h().wait(1.6);
    EXPECT_EQ(p.flag("senzai_flg"), c.sudsAfter) << c.why;
  }
}

TEST(Stage4, SixHundredCoinsBuyOnlyTheDetergent) {
  Player p(4, 600);
  EXPECT_FALSE(p.buy("mop"));
  p.closeError();
  EXPECT_FALSE(p.buy("wax"));
  p.closeError();
  EXPECT_TRUE(p.buyAndClose("senzai"));
  // The detergent costs 500. The mop and the wax are refused without any coins being taken.
  EXPECT_EQ(I::all_money, 100);
}

TEST(Stage4, ARetryAfterTheWaxNeedsTheWaxAgain) {
  Player p = buying({"wax", "mop"});
  p.use(1);
  ASSERT_EQ(I::stage04_flg, 1);
  // The floor is waxed but the mop is left unused, so time runs out with the flag still set.
  p.h().wait(31);
  ASSERT_EQ(p.scene(), "gameover");
  p.h().tap(Target::name("Retry_Btn"));
  p.h().step();
  ASSERT_EQ(p.scene(), "stage04");
  // stage04_flg is class-wide and would outlive the scene. If the retry did not clear it, the mop
  // alone would win.
  EXPECT_EQ(I::stage04_flg, 0);
  ASSERT_TRUE(p.buyAndClose("mop"));
  p.use(1);
  EXPECT_TRUE(p.flag("mop_flg")) << "the mop alone is wrong again";
}

TEST(Walkthrough4, WonByWaxingThenMoppingTheFloor) {
  Player p(4, 2000);
  ASSERT_TRUE(p.buyAndClose("wax"));
  ASSERT_TRUE(p.buyAndClose("mop"));
  // The wax and the mop cost 1800 together.
  EXPECT_EQ(I::all_money, 200);
  p.use(1);
  p.use(2);
  EXPECT_EQ(p.h().dump()["objects"]["bba"]["state"], "slip");
  // Taken while the clock stands still after the mop, so it matches the seconds that are paid out
  // later.
  float left = I::second;
  p.h().wait(2.6);
  ASSERT_TRUE(p.shown("clear"));
  EXPECT_EQ(I::all_money, 200 + int(left) * 100);
  EXPECT_EQ(p.h().store().get("Stage"), 5);
}

TEST(Walkthrough4, LostByMoppingBeforeWaxing) {
  Player p(4, 2000);
  ASSERT_TRUE(p.buyAndClose("mop"));
  ASSERT_TRUE(p.buyAndClose("wax"));
  p.use(1);
  // Waits out the mop's reaction, so that the wax is really used and the loss comes from the order
  // alone.
  p.h().wait(1.6);
  p.use(2);
  p.h().wait(30);
  EXPECT_EQ(p.scene(), "gameover");
}

}  // namespace
}  // namespace gu::test
