// Stage 3: heal (1000, the goal), uwabaki (800) and beach (400).
#include <gtest/gtest.h>

#include "play.h"

namespace gu::test {
namespace {

using I = Inisial;

// Follows the coins from one short of the heal's price: 999 - 800 for the uwabaki leaves 199,
// below the beach's 400. The test stops at the refusals and plays no video.
TEST(Stage3, NineHundredNinetyNineCoinsCannotWinUntilACoinVideo) {
  Player p(3, 999);
  EXPECT_FALSE(p.buy("heal"));
  EXPECT_TRUE(p.shown("Error_Popup"));
  // The popup is closed before the next purchase is tried.
  p.closeError();
  ASSERT_TRUE(p.buyAndClose("uwabaki"));
  EXPECT_FALSE(p.buy("beach")) << "199 left";
  EXPECT_EQ(I::all_money, 199);
  p.closeError();
  EXPECT_FALSE(p.buy("heal")) << "still out of reach until coins are added";
}

TEST(Stage3, AllThreeCostTwentyTwoHundred) {
  Player p(3, 3000);
  for (const char* tag : {"heal", "uwabaki", "beach"}) ASSERT_TRUE(p.buyAndClose(tag));
  // 1000 + 800 + 400 = 2200, taken from 3000.
  EXPECT_EQ(I::all_money, 800);
}

TEST(Stage3, SlotOneLogsTheInputLockAtEveryUse) {
  Player p(3, 3000);
  ASSERT_TRUE(p.buyAndClose("beach"));
  // Shopping logs its own lines, so the log is emptied first and what remains comes from the use
  // alone.
  p.h().log().clear();
  p.use(1);
  EXPECT_EQ(p.h().log().lines(), (std::vector<std::string>{"0"}));
}

TEST(Walkthrough3, WonByTopplingHerInHighHeels) {
  Player p(3, 1500);
  ASSERT_TRUE(p.buyAndClose("beach"));
  ASSERT_TRUE(p.buyAndClose("heal"));
  // 1500 less 400 and 1000. The beach was bought first, so it sits in slot 1 and the heal in slot
  // 2.
  EXPECT_EQ(I::all_money, 100);
  p.use(1);
  EXPECT_EQ(p.h().dump()["objects"]["bba"]["state"], "sandals");
  // Lets the first item's 1.5 s reaction end before slot 2 is used.
  p.h().wait(1.6);
  p.use(2);
  EXPECT_EQ(p.h().dump()["objects"]["bba"]["state"], "heels");
  float left = I::second;
  p.h().wait(2.6);
  ASSERT_TRUE(p.shown("clear"));
  // Only whole seconds pay: 12.9 s left would add 1200 coins.
  EXPECT_EQ(I::all_money, 100 + int(left) * 100);
  EXPECT_EQ(p.h().store().get("Stage"), 4);
}

TEST(Walkthrough3, LostByTimeOut) {
  Player p(3, 900);
  EXPECT_FALSE(p.buy("heal"));
  p.closeError();
  // Longer than the whole countdown, so the stage ends without an item being used.
  p.h().wait(31);
  EXPECT_EQ(p.scene(), "gameover");
}

}  // namespace
}  // namespace gu::test
