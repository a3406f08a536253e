// Stage 2: branch (100), rope (300, the goal) and tape (200), bought and used as a player would.
#include <gtest/gtest.h>

#include "play.h"

namespace gu::test {
namespace {

using I = Inisial;

// Works through the prices against 250 coins: the branch leaves 150, too little for the tape at
// 200, while the tape leaves 50, too little for the branch at 100. The rope at 300 is refused
// outright, and a refusal takes no coins and fills no slot.
TEST(Stage2, TwoHundredFiftyCoinsBuyTheBranchOrTheTapeButNeverTheRope) {
  struct Case {
    const char* why;
    std::vector<const char*> taps;
    int money;        // left afterwards
    int bought;       // goods in slots
    bool errorShown;  // the last tap opened the not-enough-coins popup
  };
  const Case cases[] = {
      {"the rope is too dear", {"rope"}, 250, 0, true},
      {"the branch, then the tape is too dear", {"branch", "tape"}, 150, 1, true},
      {"the tape, then the branch is too dear", {"tape", "branch"}, 50, 1, true},
      {"the branch alone", {"branch"}, 150, 1, false},
  };
  for (const Case& c : cases) {
    Player p(2, 250);
    bool error = false;
    for (const char* tag : c.taps) {
      // Cleared before each tap, so that in the end error speaks only of the last one.
      error = false;
      if (!p.buyAndClose(tag)) {
        error = p.shown("Error_Popup");
        // Compares pointers, not text, which works because tag is a copy of the list's own
        // element. The popup of the last tap is left open; an earlier one has to be closed so the
        // next tap can reach the goods.
        if (tag != c.taps.back()) p.closeError();
      }
    }
    EXPECT_EQ(I::all_money, c.money) << c.why;
    EXPECT_EQ(I::item_num, c.bought) << c.why;
    EXPECT_EQ(error, c.errorShown) << c.why;
  }
}

TEST(Stage2, AllThreeCostSixHundredAndFillTheSlotsInTheOrderBought) {
  Player p(2, 1000);
  for (const char* tag : {"tape", "rope", "branch"}) ASSERT_TRUE(p.buyAndClose(tag)) << tag;
  // 1000 less 200, 300 and 100. The buying order is neither the order of price nor its reverse, so
  // the slots can only match if they follow the purchases.
  EXPECT_EQ(I::all_money, 400);
  EXPECT_EQ(I::item01, "tape");
  EXPECT_EQ(I::item02, "rope");
  EXPECT_EQ(I::item03, "branch");
}

TEST(Stage2, TheShopLogsEveryPickAndARefusal) {
  Player p(2, 250);
  p.h().tap(Target::tag("bba01"));
  p.buy("rope");
  auto log = p.h().log().lines();
  // Keeps end() - 3 inside the log. Lines from before the two taps are allowed and ignored.
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(log.end() - 3, log.end()),
            (std::vector<std::string>{"bba01", "rope", "Error"}));
}

TEST(Stage2, TheBranchAndTheTapeBeforeTheRopeCostTenSeconds) {
  Player p(2, 1000);
  for (const char* tag : {"branch", "tape", "rope"}) ASSERT_TRUE(p.buyAndClose(tag));
  float start = I::second;
  // Slot numbers follow the buying order: 1 is the branch, 2 the tape, 3 the rope.
  p.use(1);
  EXPECT_TRUE(p.flag("branch_flg"));
  // Slightly longer than the 1.5 s reaction, so the next item is used after it has ended.
  p.h().wait(1.55);
  EXPECT_FALSE(p.flag("branch_flg")) << "her reaction ends 1.5 s later";
  p.use(2);
  p.h().wait(1.55);
  p.use(3);
  EXPECT_EQ(I::time_stop, 1) << "the rope freezes the countdown at once";
  // Besides the penalties: two reaction waits and the drags' running frames.
  float ran = 2 * 1.55f + 35 / 60.0f;
  // The two wrong items cost 5 s each. A drag takes 12 frames, and the rope's freezes the clock at
  // its end, so 12 + 12 + 11 = 35 frames run. With the waits, ran is about 3.68 s and the whole
  // drop about 13.68 s.
  EXPECT_NEAR(start - I::second, 10 + ran, 0.05f);
  p.h().wait(1.6);
  EXPECT_EQ(I::game_goal, 1);
}

TEST(Walkthrough2, WonByTrippingHerWithTheRope) {
  Player p(2, 1500);
  ASSERT_TRUE(p.buyAndClose("rope"));
  EXPECT_EQ(I::all_money, 1200);
  p.use(1);
  EXPECT_TRUE(p.flag("rope_flg"));
  EXPECT_EQ(p.h().dump()["objects"]["bba"]["state"], "trip");
  // Read after the rope has frozen the countdown, so it is the value the reward is worked out
  // from. The fraction is dropped: 24.8 s left would pay 2400 coins.
  float left = I::second;
  // The 1.5 s reaction, 1.0 s more until the clear popup, and 0.1 s to spare.
  p.h().wait(1.5 + 1.0 + 0.1);
  ASSERT_TRUE(p.shown("clear"));
  EXPECT_EQ(I::all_money, 1200 + int(left) * 100);
  EXPECT_EQ(p.h().store().get("Stage"), 3);
  p.h().tap(Target::name("next_btn"));
  // The tap only asks for the next stage; one more frame is run before the scene name is checked.
  p.h().step();
  EXPECT_EQ(p.scene(), "stage03");
}

TEST(Walkthrough2, LostWhenOnlyTheWrongGoodsAreUsed) {
  Player p(2, 1500);
  for (const char* tag : {"branch", "tape"}) ASSERT_TRUE(p.buyAndClose(tag));
  p.use(1);
  p.h().wait(1.6);
  p.use(2);
  p.h().wait(30);
  EXPECT_EQ(p.scene(), "gameover");
  // 1500 less 100 and 200: goods used in vain are not paid back.
  EXPECT_EQ(p.h().store().get("Money"), 1200);
}

}  // namespace
}  // namespace gu::test
