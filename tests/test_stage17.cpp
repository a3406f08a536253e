// Stage 17, the coin on a string, played through its real scene: the strings' prices and their
// change, the holed and the plain coin, the string hung and the coin on it, the three seconds
// before the nap, and walkthroughs won and lost by real input.
#include <gtest/gtest.h>

#include "play_wide.h"

namespace gu::test {
namespace {

using I = Inisial;

// The string and the coin are dropped at the same point of the hall, so whether a coin catches
// depends on the state of the string and not on the aim.
void use(Player& p, int slot) {
  useAt(p, slot, Target::world(0, 0.5f));
}

// The real prices are 100, 98 and 95. With 99 coins ito02 takes 98 and leaves 1, but with 100 or
// 200 it takes a round 100 and puts coin02 on the counter. ito03 does the same with 95 and coin.
// ito01 costs the full 100, so it has no change to give.
TEST(Stage17, EachStringTakesItsPriceOrARoundHundredAndLeavesItsChangeOnTheCounter) {
  struct Case {
    const char* string;
    int balance;
    bool sold;
    int taken;
    const char* change;  // the coin shown on the counter, or null
  };
  // 99, 97 and 94 are each one coin short of the string's price and must open the error popup with
  // the balance untouched.
  const Case cases[] = {
      {"ito01", 100, true, 100, nullptr}, {"ito01", 99, false, 0, nullptr},
      {"ito01", 200, true, 100, nullptr}, {"ito02", 100, true, 100, "coin02"},
      {"ito02", 99, true, 98, nullptr},   {"ito02", 200, true, 100, "coin02"},
      {"ito02", 97, false, 0, nullptr},   {"ito03", 100, true, 100, "coin"},
      {"ito03", 99, true, 95, nullptr},   {"ito03", 200, true, 100, "coin"},
      {"ito03", 94, false, 0, nullptr},
  };
  for (const Case& c : cases) {
    Player p(17, c.balance);
    turn(p);
    std::string why = std::string(c.string) + " with " + std::to_string(c.balance);
    EXPECT_EQ(p.buy(c.string), c.sold) << why;
    EXPECT_EQ(p.shown("Error_Popup"), !c.sold) << why;
    EXPECT_EQ(I::all_money, c.balance - c.taken) << why;
    // The null check comes first because a std::string must not be built from a null pointer; a
    // row without change simply expects false.
    EXPECT_EQ(p.shown("coin"), c.change && std::string(c.change) == "coin") << why;
    EXPECT_EQ(p.shown("coin02"), c.change && std::string(c.change) == "coin02") << why;
    EXPECT_EQ(timesPlayed(p, "sounds/stage17_change.json"), c.change ? 1 : 0) << why;
  }
}

TEST(Stage17, TheChangeIsFreeToPickUpAndGoesIntoTheNextSlotWithItsOwnPicture) {
  Player p(17, 100);
  turn(p);
  ASSERT_TRUE(p.buyAndClose("ito03"));
  // The balance is 0 before the coin is taken, so the pickup can succeed only if it costs nothing.
  ASSERT_EQ(I::all_money, 0);
  EXPECT_TRUE(p.buyAndClose("coin"));
  EXPECT_EQ(I::item02, "coin");
  EXPECT_FALSE(p.shown("coin"));
  EXPECT_EQ(p.h().engine().find("item02")->sprite()->image().path, "sprites/stage17/coin.svg");
  EXPECT_EQ(p.h().engine().find("item01")->sprite()->image().path, "sprites/stage17/spool.svg");
}

TEST(Stage17, TheHoledCoinOnAHangingStringSendsHerToSleepThreeSecondsLater) {
  Player p = boughtAtTheStall(17, {"ito03", "coin"});
  use(p, 1);
  EXPECT_TRUE(p.shown("ito"));
  EXPECT_EQ(I::ito_flg, 1);
  // The coin takes the place of the hanging string: ito gives way to ito_coin and ito_flg falls
  // back to 0, while the input lock and slot 1's interval are held for the swing.
  use(p, 2);
  EXPECT_FALSE(p.shown("ito"));
  EXPECT_TRUE(p.shown("ito_coin"));
  EXPECT_EQ(I::ito_flg, 0);
  EXPECT_EQ(I::popup_lock, 1) << "nothing more can be used";
  EXPECT_EQ(I::item01_interval, 1);
  float before = I::second;
  // 2.9 s is just before the nap and 2.9 + 0.15 = 3.05 s just after it, which pins the delay to
  // about 3 s.
  p.h().wait(2.9);
  EXPECT_EQ(I::game_goal, 0);
  // I::second counts down, so after 2.9 s it must be more than 2.8 lower; the small margin allows
  // for frame steps.
  EXPECT_LT(I::second, before - 2.8f) << "the countdown runs on while the coin swings";
  p.h().wait(0.15);
  EXPECT_EQ(I::game_goal, 1);
  EXPECT_TRUE(p.flag("sleep_flg"));
  EXPECT_EQ(p.h().dump()["objects"]["bba"]["state"], "sleep");
  EXPECT_FALSE(p.shown("bba02"));
  EXPECT_FALSE(p.shown("bba03"));
  EXPECT_EQ(I::item01_interval, 0);
  EXPECT_EQ(timesPlayed(p, "sounds/stage17_sleep.json"), 1);
}

TEST(Stage17, ACoinWithoutAStringAndThePlainCoinAtAnyTimeAreUsedUpForNothing) {
  struct Case {
    const char* why;
    std::vector<std::string> goods;
    std::vector<int> uses;  // slots, in order
    int itoFlag;            // after the uses
  };
  // In the first row the coin is spent before the string hangs, so the string put up afterwards
  // still sets the flag to 1 but has no coin left. In the last row no string is used and the flag
  // stays 0.
  const Case cases[] = {
      {"the holed coin before the string", {"ito03", "coin"}, {2, 1}, 1},
      {"the plain coin on the string", {"ito02", "coin02"}, {1, 2}, 1},
      {"the plain coin alone", {"ito02", "coin02"}, {2}, 0},
  };
  for (const Case& c : cases) {
    Player p = boughtAtTheStall(17, c.goods);
    for (int slot : c.uses) use(p, slot);
    EXPECT_FALSE(p.shown("item02")) << c.why << ": the coin is gone";
    EXPECT_FALSE(p.shown("ito_coin")) << c.why;
    EXPECT_EQ(I::ito_flg, c.itoFlag) << c.why;
    EXPECT_EQ(I::item01_interval, 0) << c.why;
    // 3.5 s is longer than the 3 s swing, so a nap started by mistake would show up as a goal.
    p.h().wait(3.5);
    EXPECT_EQ(I::game_goal, 0) << c.why;
  }
}

TEST(Stage17, TheCoinWorksFromWhicheverSlotItFellIntoOnceAStringHangs) {
  // The change only exists after a string is bought, so the coin lands in slot 2 or 3.
  struct Case {
    std::vector<std::string> goods;
    int coinSlot;
  };
  // Slots fill in the order of purchase: one string puts the coin into slot 2, two strings put it
  // into slot 3.
  const Case cases[] = {{{"ito03", "coin"}, 2}, {{"ito03", "ito01", "coin"}, 3}};
  for (const Case& c : cases) {
    Player p = boughtAtTheStall(17, c.goods);
    use(p, 1);
    use(p, c.coinSlot);
    EXPECT_EQ(I::item01_interval, 1) << "slot 1's interval, from slot " << c.coinSlot;
    p.h().wait(3.1);
    EXPECT_EQ(I::game_goal, 1) << "the coin from slot " << c.coinSlot;
  }
}

TEST(Stage17, AStringBoughtIntoTheLastSlotClearsTheCounterUntakenChangeIncluded) {
  Player p(17, 5000);
  turn(p);
  ASSERT_TRUE(p.buyAndClose("ito03"));
  ASSERT_TRUE(p.shown("coin"));
  // The first string's coin is left lying on purpose. This third string fills the last slot, which
  // clears the counter, so neither that coin nor ito02's own change may remain.
  ASSERT_TRUE(p.buyAndClose("ito01"));
  ASSERT_TRUE(p.buyAndClose("ito02"));
  for (const char* name :
       {"ito01", "ito02", "ito03", "coin", "coin02", "price_ito01", "price_ito02", "price_ito03"})
    EXPECT_FALSE(p.shown(name)) << name;
  // Three strings, each taken at the round 100: 5000 - 300 = 4700.
  EXPECT_EQ(I::all_money, 4700);
}

TEST(Stage17, TwoStringsHungStillTakeTheCoinOnce) {
  Player p = boughtAtTheStall(17, {"ito03", "ito01", "coin"});
  use(p, 1);
  use(p, 2);
  // ito_flg is a flag and not a count: the second string leaves it at 1, so one coin is enough to
  // use it up.
  EXPECT_EQ(I::ito_flg, 1);
  use(p, 3);
  EXPECT_TRUE(p.shown("ito_coin"));
  p.h().wait(3.1);
  EXPECT_EQ(I::game_goal, 1);
}

TEST(Stage17, TheCountdownRunningOutDuringTheSwingLosesTheStage) {
  Player p = boughtAtTheStall(17, {"ito03", "coin"});
  use(p, 1);
  use(p, 2);
  // With 2 s left the countdown ends about a second before the nap is due. Waiting 3.5 s passes
  // both moments, so a swing timer that outlived the loss would be seen in game_goal.
  I::second = 2.0f;
  p.h().wait(3.5);
  EXPECT_EQ(p.scene(), "gameover");
  EXPECT_EQ(I::game_goal, 0) << "no late nap after the time is out";
}

TEST(Walkthrough17, WonByPayingARoundHundredForTheCheapestStringAndHangingItsChange) {
  Player p(17, 1500);
  turn(p);
  ASSERT_TRUE(p.buyAndClose("ito03"));
  ASSERT_TRUE(p.buyAndClose("coin"));
  // The string takes 100 of the 1500 and the coin is free, so 1400 is also the balance handed to
  // expectCleared.
  EXPECT_EQ(I::all_money, 1400);
  turn(p);
  use(p, 1);
  use(p, 2);
  p.h().wait(3.05);
  expectCleared(p, 1400, 18);
}

TEST(Walkthrough17, LostByHangingThePlainCoin) {
  Player p = boughtAtTheStall(17, {"ito02", "coin02"}, 1500);
  use(p, 1);
  use(p, 2);
  // The plain coin is used up without starting a swing, so the rest of the 30 s runs out.
  p.h().wait(30);
  EXPECT_EQ(p.scene(), "gameover");
}

}  // namespace
}  // namespace gu::test
