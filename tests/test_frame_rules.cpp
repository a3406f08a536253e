// Rules every stage inherits from the frame, found in play: a decided stage sells, uses and
// answers nothing; a drag held across the goal changes nothing; a camera pan runs to its end;
// the lock is freed after every popup on every stage; coin credits never wrap.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "platform/input/pointer.h"
#include "play.h"
#include "stage/scroll_side.h"
#include "state/coins.h"

namespace gu::test {
namespace {

using I = Inisial;

// The built stages with goods on sale, and one good each that lies under or near the clear
// screen's buttons.
struct Shelf {
  int stage;
  const char* good;
};
const Shelf kShelves[] = {{1, "onion"}, {2, "tape"}, {3, "beach"}, {4, "wax"}};

TEST(DecidedStage, NextOnTheClearScreenBuysNothingOnAnyStage) {
  for (int stage : {1, 2, 3, 4, 5, 7, 8, 10, 11, 12, 13, 14, 16}) {
    Player p(stage, 1500);
    I::game_goal = 1;  // the goal met, however the stage meets it
    p.h().wait(1.2);
    ASSERT_TRUE(p.shown("next_btn")) << "stage " << stage;
    int paid = I::all_money;
    p.h().tap(Target::name("next_btn"));
    EXPECT_EQ(I::all_money, paid) << "stage " << stage << ": Next took coins";
    EXPECT_FALSE(p.shown("Get_Popup")) << "stage " << stage;
    p.h().step();
    EXPECT_EQ(p.scene(), Player::sceneName(stage + 1));
  }
}

TEST(DecidedStage, NoGoodIsSoldOnceTheStageIsDecided) {
  struct Case {
    const char* why;
    std::function<void(Player&)> decide;
  };
  const Case cases[] = {
      {"during the doors' closing second",
       [](Player& p) {
         I::game_goal = 1;
         p.h().step();
       }},
      {"on the clear screen",
       [](Player& p) {
         I::game_goal = 1;
         p.h().wait(1.2);
       }},
      {"in the very frame the time runs out", [](Player&) { I::second = 0.001f; }},
  };
  for (const Shelf& shelf : kShelves)
    for (const Case& c : cases) {
      Player p(shelf.stage, 1500);
      c.decide(p);
      int before = I::all_money;
      p.h().press(Target::tag(shelf.good));
      EXPECT_EQ(I::all_money, before) << "stage " << shelf.stage << ", " << c.why;
      EXPECT_EQ(I::item_num, 0) << "stage " << shelf.stage << ", " << c.why;
    }
}

TEST(DecidedStage, ADragHeldAcrossTheGoalLeavesTheRewardAlone) {
  for (int underFive : {0, 1}) {
    Player p(1, 1500);
    ASSERT_TRUE(p.buyAndClose("banana"));
    ASSERT_TRUE(p.buyAndClose("apple"));
    if (underFive) I::second = 3.5f;
    p.use(1);
    float frozen = I::second;
    // The second item is picked up during the banana's reaction and let go after the goal.
    p.h().press(Target::name("item02"));
    p.h().move(Target::name("bba"));
    p.h().wait(1.6);
    ASSERT_EQ(I::game_goal, 1);
    p.h().release();
    EXPECT_EQ(I::second, frozen) << "no penalty after the win";
    EXPECT_FALSE(p.flag("apple_flg")) << "and no reaction";
    p.h().wait(1.1);
    EXPECT_EQ(I::all_money, 1300 + int(frozen) * 100);
    EXPECT_GE(I::all_money, 1300) << "a reward is never negative";
  }
}

TEST(DecidedStage, Stage16sControlsGoAwayAndTheLeverStaysPut) {
  Player p(16, 2500);
  I::game_goal = 1;
  p.h().step(2);
  for (const char* control : {"rebar", "left_btn", "right_btn", "Turn_Button"})
    EXPECT_FALSE(p.shown(control)) << control;
  size_t sounds = p.h().dump()["sounds"].size();
  p.h().tap(Target::world(-2.3f, 0.0f));  // where the lever was
  EXPECT_EQ(p.h().dump()["sounds"].size(), sounds) << "no lever sound";
}

TEST(CameraPan, APanUnderWayRunsToItsEndWhateverThePadsDo) {
  Player p(16, 2500);
  p.h().tap(Target::name("Turn_Button"));
  p.h().wait(1.0);
  ASSERT_TRUE(p.buyAndClose("header"));
  p.h().tap(Target::name("Turn_Button"));
  p.h().wait(1.0);
  p.h().drag(Target::name("item01"), Target::name("bba02"));
  ASSERT_TRUE(p.shown("right_btn"));
  // Steer right until the camera follows them to the stall.
  p.h().press(Target::name("right_btn"));
  GameObject* first = p.h().engine().find("bba01");
  for (int i = 0; i < 200 && first->position().x < 6.0f; ++i) p.h().step();
  p.h().release();
  p.h().wait(1.0);
  auto cameraX = [&] { return p.h().engine().mainCamera()->position().x; };
  ASSERT_GT(cameraX(), camera_track::kRightEnd);
  // Turn back, and press the right pad while the camera pans.
  p.h().tap(Target::name("Turn_Button"));
  // The pad comes into view while the camera pans (a press off screen would reach nothing).
  for (int i = 0; i < 60 && !onCanvas(p.h().locate(Target::name("right_btn"))); ++i) p.h().step();
  ASSERT_NE(Scroll_Side::camera_pan, 0) << "still panning";
  p.h().press(Target::canvas(440, 900));
  p.h().hold(Target::name("right_btn"), 0.5);
  p.h().wait(2.0);
  float x = cameraX();
  EXPECT_TRUE(x < camera_track::kLeftEnd || x > camera_track::kRightEnd)
      << "the camera stands at an end, not at " << x;
  EXPECT_EQ(Scroll_Side::camera_pan, 0) << "and no pan is left under way";
  p.h().tap(Target::name("Turn_Button"));
  p.h().wait(1.0);
  float back = cameraX();
  EXPECT_TRUE(back < camera_track::kLeftEnd || back > camera_track::kRightEnd);
  EXPECT_NE(back > 0, x > 0) << "the turn button works again";
}

TEST(CameraPan, TheGiantCapsulesPanBackAndTheTurnButtonNeverFight) {
  for (int pressAfter : {0, 20, 70}) {  // frames after the free fourth turn
    Player p(9, 2000);
    p.h().tap(Target::name("Turn_Button"));
    p.h().wait(1.0);
    for (int n = 1; n <= 3; ++n) ASSERT_TRUE(p.buyAndClose("gacha"));
    p.h().tap(Target::tag("gacha"));
    p.h().step(pressAfter);
    if (p.shown("Turn_Button")) p.h().tap(Target::name("Turn_Button"));
    p.h().wait(4.0);
    float x = p.h().engine().mainCamera()->position().x;
    EXPECT_LT(x, camera_track::kLeftEnd) << pressAfter << " frames: back at the doors";
    EXPECT_EQ(Scroll_Side::camera_pan, 0) << pressAfter << " frames: the track is free";
  }
}

TEST(Stage10Refusal, AStopwatchUsedFromTheStallShakesItsSlotWithTheRefusalSound) {
  Player p(10, 1500);
  p.h().tap(Target::name("Turn_Button"));
  p.h().wait(1.0);
  ASSERT_TRUE(p.buyAndClose("timewatch"));
  p.h().drag(Target::name("item01"), Target::canvas(360, 500));
  auto sounds = p.h().dump()["sounds"];
  EXPECT_EQ(sounds.back(), "error") << "the refusal is heard";
  float dx = 0;
  for (int i = 0; i < 10; ++i) {
    p.h().step();
    dx = std::max(dx, std::fabs(p.h().engine().find("item01")->pose().offset.x));
  }
  EXPECT_GT(dx, 3.0f) << "and seen: the slot shakes";
  p.h().wait(1.0);
  EXPECT_EQ(p.h().engine().find("item01")->pose().offset.x, 0.0f) << "then rests";
  EXPECT_EQ(I::time_stop, 0);
  EXPECT_TRUE(p.shown("item01")) << "still there to use from the doors";
}

TEST(InputLock, EveryStageFreesTheLockHalfASecondAfterTheHintPopupCloses) {
  for (int stage = 1; stage <= 20; ++stage) {
    Player p(stage, 1500);
    if (stage == 11) p.h().wait(1.5);  // her friends walk in under the input lock first
    p.h().tap(Target::name("Hint_Btn"));
    ASSERT_EQ(I::popup_lock, 1) << "stage " << stage;
    p.h().tap(Target::name("HintClose_Btn"));
    p.h().wait(0.45);
    float paused = I::second;
    p.h().step();
    EXPECT_EQ(I::second, paused) << "stage " << stage << ": still paused at 0.45 s";
    p.h().wait(0.1);
    EXPECT_EQ(I::popup_lock, 0) << "stage " << stage;
    float running = I::second;
    p.h().step();
    EXPECT_LT(I::second, running) << "stage " << stage << ": the countdown runs again";
  }
}

TEST(Coins, CreditsNeverWrapTheBalance) {
  EXPECT_EQ(creditCoins(INT_MAX - 50, 100), INT_MAX);
  EXPECT_EQ(creditCoins(INT_MIN + 50, -100), INT_MIN);
  EXPECT_EQ(creditCoins(1400, 2900), 4300);
  Player p(1, INT_MAX - 1000);
  ASSERT_TRUE(p.buyAndClose("banana"));
  p.use(1);
  p.h().wait(2.7);
  ASSERT_TRUE(p.shown("clear"));
  EXPECT_EQ(I::all_money, kCoinCap) << "a balance near the integer's end still clears to the cap";
}

}  // namespace
}  // namespace gu::test
