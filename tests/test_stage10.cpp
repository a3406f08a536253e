// Stage 10, the stopwatch and the magic hand, played through its real scene: the crash in the
// last 0.2 s, the stop and the hand, and walkthroughs won and lost by real input.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/anim/animator.h"
#include "play.h"
#include "session/session.h"
#include "stages/stage10/stage10.h"
#include "state/inisial.h"

namespace gu::test {
namespace {

using I = Inisial;

// Fixture for stage 10. Tests either place her and the clock directly with standAt(), or go
// through the whole purchase and use of the stopwatch by input. start() takes the money because
// the stopwatch costs 1000 coins, so 1500 leaves 500 and 999 is too little.
class Stage10 : public ::testing::Test {
 protected:
  void SetUp() override { start(1500); }
  void start(int money) {
    player = std::make_unique<Player>(10, money);
    h = player->session.get();
  }
  bool shown(const char* name) { return h->engine().find(name) != nullptr; }
  // Looks her up at each call, so after a restart it gives the object of the new scene. She has to
  // be in view, since the result of find() is dereferenced directly.
  GameObject& bba() { return *h->engine().find("bba"); }
  GameObject& camera() { return *h->engine().mainCamera(); }
  bool flag(const char* name) { return bba().animator()->getBool(name); }
  // The stage music, started with the scene and stopped and restarted by the stage's scripts.
  bool musicPlaying() {
    return h->engine().find("StageLogic")->component<Bba10_Run>()->bgm_sound.isPlaying();
  }
  std::vector<std::string> sounds() {
    // The dump is held in a local because the loop walks a part of it, and a temporary could be
    // gone before the first pass.
    Json dump = h->dump();
    std::vector<std::string> out;
    for (auto& s : dump["sounds"]) out.push_back(s);
    return out;
  }
  bool played(const std::string& name) {
    auto list = sounds();
    return std::find(list.begin(), list.end(), name) != list.end();
  }
  // The stall is to the right of the elevator: turn there, buy, close the popup, turn back.
  void turn() {
    h->tap(Target::name("Turn_Button"));
    // Gives the camera time to arrive. The stall can then be tapped, and the stopwatch is refused
    // while the camera is still moving.
    h->wait(1.0);
  }
  void buyStopwatch() {
    turn();
    h->tap(Target::tag("timewatch"));
    h->tap(Target::name("GetClose_Btn"));
    h->wait(0.6);
    // Turning back is part of buying here, because the stopwatch works only with the camera at the
    // doors.
    turn();
  }
  // Dragged into the hall and let go: the use gesture.
  void useStopwatch() { h->drag(Target::name("item01"), Target::canvas(360, 640)); }
  // Grabs her with the magic hand, carries her to x and lets go over her.
  void carryHerTo(float x) {
    h->press(Target::name("magic_hand"));
    h->move(Target::name("bba"));
    // Her own y is kept so that the hand stays over her on the way. That contact at the release is
    // what turns stage10_catch_flg from 1 to 2.
    h->move(Target::world(x, bba().position().y));
    h->release();
  }
  // Puts her at x and lets the countdown run from `left` seconds.
  void standAt(float x, float left) {
    Vec3 p = bba().position();
    // Changes x and keeps her height, because the crash depends on how far to the side she is.
    bba().setPosition({x, p.y, 0});
    I::second = left;
  }
  std::unique_ptr<Player> player;
  Session* h = nullptr;
};

TEST_F(Stage10, OnlyOffToOneSideInTheLastFifthOfASecondDoesSheCrash) {
  struct Case {
    float x;
    bool crash;
  };
  // Both limits belong to the crash zone: -2.0 and 1.0 crash, while -1.99 and 0.99 do not. The
  // zone is not symmetric about 0.
  const Case cases[] = {{-2.0f, true}, {-1.99f, false}, {0.99f, false}, {1.0f, true},
                        {-4.0f, true}, {0.0f, false},   {3.0f, true}};
  for (const Case& c : cases) {
    start(1500);
    standAt(c.x, 0.5f);
    // Leaves about 0.25 s on the clock, just above the 0.2 s limit. The next 0.5 s would pass
    // zero, so by then she has either crashed or the game is over.
    h->wait(0.25);
    EXPECT_EQ(I::game_goal, 0) << "x " << c.x << ": no crash before 0.2 s are left";
    h->wait(0.5);
    if (c.crash) {
      EXPECT_EQ(I::game_goal, 1) << "x " << c.x;
      EXPECT_EQ(h->engine().sceneName(), "stage10") << "x " << c.x;
      EXPECT_TRUE(flag("bba_attach")) << "x " << c.x;
      EXPECT_TRUE(played("stage10_crash")) << "x " << c.x;
      EXPECT_FALSE(musicPlaying()) << "x " << c.x;
      EXPECT_GT(I::second, 0.0f) << "x " << c.x << ": the countdown stopped at the crash";
    } else {
      EXPECT_EQ(h->engine().sceneName(), "gameover") << "x " << c.x;
      EXPECT_FALSE(played("stage10_crash")) << "x " << c.x;
    }
  }
}

TEST_F(Stage10, TheCrashBouncesHerOffTheWallLarger) {
  // One frame takes 0.21 s to about 0.19 s, inside the last fifth of a second, so two steps are
  // enough for the crash.
  standAt(-2.5f, 0.21f);
  Vec3 before = bba().localScale();
  h->step(2);
  ASSERT_EQ(I::game_goal, 1);
  EXPECT_NEAR(bba().localScale().x, before.x * 1.3f, 1e-4);
  EXPECT_NEAR(bba().localScale().y, before.y * 1.3f, 1e-4);
  EXPECT_EQ(bba().animator()->currentState(), "attach");
}

TEST_F(Stage10, AClearWithUnderASecondLeftPaysNothing) {
  standAt(1.5f, 0.5f);
  // The crash freezes the clock just below 0.2 s, and int() cuts that to 0 whole seconds. The
  // stage still counts as cleared and 11 is saved.
  h->wait(0.4);
  ASSERT_EQ(I::game_goal, 1);
  h->wait(1.1);
  EXPECT_TRUE(shown("clear"));
  EXPECT_EQ(I::all_money, 1500) << "whole seconds left times 100 is 0";
  for (const char* digit : {"getcoin1000", "getcoin100", "getcoin10", "getcoin1"})
    EXPECT_EQ(h->engine().find(digit)->sprite()->image().path, "sprites/digits/0.svg") << digit;
  EXPECT_EQ(I::stage, 11);
  EXPECT_EQ(h->store().get("Stage"), 11);
}

TEST_F(Stage10, AFrameLongerThanTheLastFifthThatCrossesZeroEndsTheGame) {
  standAt(-3.0f, 0.25f);
  // A single 0.3 s frame takes 0.25 s to -0.05 s and jumps over the whole crash window, although x
  // -3 would crash in normal frames.
  h->setDt(0.3f);
  h->step();
  h->setDt(1.0f / 60);
  h->step();
  EXPECT_EQ(h->engine().sceneName(), "gameover");
}

TEST_F(Stage10, TheStopwatchStopsTimeForFiveSecondsAndBringsOutTheHand) {
  buyStopwatch();
  ASSERT_EQ(I::all_money, 500);
  ASSERT_EQ(I::item01, "timewatch");
  // The use gesture is split up here so that the time can be read directly before the release.
  // Only then does the 10 s cost fit the 0.05 s tolerance.
  h->press(Target::name("item01"));
  h->move(Target::canvas(360, 640));
  float left = I::second;
  h->release();
  EXPECT_EQ(I::time_stop, 1);
  EXPECT_EQ(I::item01_interval, 1);
  EXPECT_NEAR(I::second, left - 10, 0.05f) << "the stop costs 10 s";
  EXPECT_TRUE(shown("magic_hand"));
  EXPECT_FALSE(shown("Turn_Button"));
  EXPECT_FALSE(shown("item01"));
  EXPECT_FALSE(shown("item_back"));
  EXPECT_TRUE(flag("bba_stop"));
  EXPECT_TRUE(played("stage10_timestop"));
  EXPECT_FALSE(musicPlaying()) << "the time-stop hum replaces the music";
  float frozen = I::second;
  // 4.9 s and then 5.1 s bracket the end of the stop.
  h->wait(4.9);
  EXPECT_EQ(I::second, frozen) << "the countdown stands still during the stop";
  EXPECT_TRUE(shown("magic_hand"));
  h->wait(0.2);
  EXPECT_EQ(I::time_stop, 0);
  EXPECT_EQ(I::item01_interval, 0);
  EXPECT_FALSE(shown("magic_hand"));
  EXPECT_FALSE(flag("bba_stop"));
  EXPECT_TRUE(musicPlaying());
  EXPECT_FALSE(shown("Turn_Button")) << "the turn button stays away for the rest of the stage";
  EXPECT_LT(I::second, frozen) << "the countdown runs again";
}

TEST_F(Stage10, TheStopwatchWithTenSecondsOrLessLeftEndsTheGameWhenTheStopEnds) {
  for (float left : {10.0f, 6.0f}) {
    start(1500);
    buyStopwatch();
    // Set after the purchase, which takes over two seconds of turning and waiting itself. With 6 s
    // left, the 10 s cost puts the clock at about -4, yet the game over has to wait for time_stop
    // to clear.
    I::second = left;
    useStopwatch();
    EXPECT_LE(I::second, 0.0f) << left << " s left";
    h->wait(4.9);
    EXPECT_EQ(h->engine().sceneName(), "stage10") << left << " s left: time stands still";
    h->wait(0.3);
    EXPECT_EQ(h->engine().sceneName(), "gameover") << left << " s left";
  }
}

TEST_F(Stage10, TheHandCarriesHerSidewaysAndSheKeepsHerPlaceAfterTheStop) {
  buyStopwatch();
  useStopwatch();
  float y = bba().position().y;
  carryHerTo(-2.4f);
  EXPECT_EQ(I::stage10_catch_flg, 2) << "let go over her";
  EXPECT_NEAR(bba().position().x, -2.4f, 0.05f);
  EXPECT_EQ(bba().position().y, y) << "she follows the pointer's x only";
  h->wait(6.0);
  ASSERT_EQ(I::time_stop, 0);
  float x = bba().position().x;
  float scale = bba().localScale().x;
  // Long enough for the countdown to reach her next approach, which changes her scale but must not
  // pull x back to the middle.
  h->wait(3.2);  // into the next approach window
  EXPECT_EQ(bba().position().x, x) << "the approach leaves her x alone";
  EXPECT_GT(bba().localScale().x, scale) << "but she still comes nearer";
}

TEST_F(Stage10, LetGoAwayFromHerSheFollowsThePointerUntilTheStopEnds) {
  buyStopwatch();
  useStopwatch();
  h->press(Target::name("magic_hand"));
  h->move(Target::name("bba"));
  ASSERT_EQ(I::stage10_catch_flg, 1);
  // She copies just the pointer's x, so moving sideways would take her along. Moving down is what
  // breaks the contact.
  h->move(Target::world(-0.4f, -2.0f));  // the hand leaves her, downwards
  h->release();
  EXPECT_EQ(I::stage10_catch_flg, 1) << "no contact at the release";
  h->tap(Target::world(1.6f, 2.5f));
  EXPECT_NEAR(bba().position().x, 1.6f, 0.02f) << "she still follows the pointer";
  // Outlasts what remains of the five seconds, so the tap that follows must leave her where she
  // is.
  h->wait(5.0);
  h->tap(Target::world(-1.0f, 2.5f));
  EXPECT_NEAR(bba().position().x, 1.6f, 0.02f) << "not after the stop";
}

TEST_F(Stage10, TheStopwatchIsRefusedUnderTheLockOrAwayFromTheDoors) {
  struct Case {
    const char* why;
    std::function<void()> before;
  };
  const Case cases[] = {
      {"a popup holds the input lock", [] { I::popup_lock = 1; }},
      {"the camera is on its way to the stall",
       [this] {
         h->tap(Target::name("Turn_Button"));
         h->step(5);
       }},
      {"the camera stands at the stall", [this] { turn(); }},
      {"the slot holds something else", [] { I::item01 = "banana"; }},
  };
  for (const Case& c : cases) {
    start(1500);
    // The purchase comes before the case's change, because some changes would block it and the
    // last one replaces the item in the slot.
    buyStopwatch();
    float left = I::second;
    c.before();
    useStopwatch();
    EXPECT_EQ(I::time_stop, 0) << c.why;
    EXPECT_EQ(I::item01_interval, 0) << c.why;
    // The gesture and a turn may use a second or so, but an accepted use would take 10. A margin
    // of 5 tells them apart.
    EXPECT_GT(I::second, left - 5) << c.why << ": no time taken";
    EXPECT_FALSE(shown("magic_hand")) << c.why;
    EXPECT_TRUE(shown("item01")) << c.why << ": still in its slot";
  }
}

TEST_F(Stage10, ASecondUseDuringTheStopDoesNothing) {
  buyStopwatch();
  // Fetched while the item is still in its slot. Once used, it is out of view and find() no longer
  // returns it.
  auto* put = h->engine().find("item01")->component<put10_Item>();
  ASSERT_NE(put, nullptr);
  useStopwatch();
  float left = I::second;
  h->wait(1.0);
  // Called directly, since the hidden item cannot be dragged again. At 5.1 s after the first use
  // the stop must be over; a restarted one would last until about 6 s.
  put->Touch_Item();
  EXPECT_EQ(I::second, left) << "no second 10 s taken";
  h->wait(4.1);
  EXPECT_EQ(I::time_stop, 0) << "the stop still ends 5 s after the first use";
}

TEST_F(Stage10, WithoutEnoughCoinsTheStopwatchStaysOnSale) {
  start(999);
  turn();
  h->tap(Target::tag("timewatch"));
  EXPECT_TRUE(shown("Error_Popup"));
  EXPECT_EQ(I::all_money, 999);
  EXPECT_TRUE(shown("timewatch"));
  EXPECT_EQ(I::item_num, 0);
}

TEST(Walkthrough10, WonByStoppingTimeAndCarryingHerAside) {
  Player player(10, 1500);
  Session& h = player.h();
  h.tap(Target::name("Turn_Button"));
  h.wait(1.0);
  h.tap(Target::tag("timewatch"));
  h.tap(Target::name("GetClose_Btn"));
  h.wait(0.6);
  h.tap(Target::name("Turn_Button"));
  h.wait(1.0);
  h.drag(Target::name("item01"), Target::name("bba"));
  ASSERT_EQ(I::time_stop, 1) << "the stopwatch is used by dropping it anywhere";
  GameObject& bba = *h.engine().find("bba");
  h.press(Target::name("magic_hand"));
  h.move(Target::name("bba"));
  // -2.2 lies past the crash limit of -2.0, with a little room for the offset between pointer and
  // body.
  h.move(Target::world(-2.2f, bba.position().y));
  h.release();
  ASSERT_LE(bba.position().x, -2.0f);
  // I::second is frozen while the argument is worked out, so this adds up the stop, the full
  // countdown and a second for the clear panel. The crash comes 0.2 s before zero, which leaves a
  // small margin.
  h.wait(5.0 + I::second + 1.0);  // the rest of the stop, then the countdown to its end
  EXPECT_EQ(h.engine().sceneName(), "stage10");
  EXPECT_TRUE(h.engine().find("clear") != nullptr);
  EXPECT_EQ(I::stage, 11);
  EXPECT_EQ(I::all_money, 500) << "the clear in the last 0.2 s pays nothing";
  EXPECT_EQ(h.store().get("End_Stage"), 11);
}

TEST(Walkthrough10, LostWhenSheIsStillInFrontOfTheDoors) {
  Player player(10, 1500);
  Session& h = player.h();
  // Without the hand she stays between the two crash limits, so the last 0.2 s pass without a
  // crash and the time-out saves stage 10 again.
  h.wait(30.1);
  ASSERT_EQ(h.engine().sceneName(), "gameover");
  EXPECT_EQ(h.dump()["objects"]["BackGround"]["sprite"], "sprites/gameover/no01.svg");
  EXPECT_EQ(h.store().get("Stage"), 10);
}

}  // namespace
}  // namespace gu::test
