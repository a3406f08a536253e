// Stage 16, steering the old women into the hole, played through its real scene: the header,
// the steering bounds and the camera, the lever and the trap door, and walkthroughs won and lost
// by real input.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/anim/animator.h"
#include "play.h"
#include "session/session.h"
#include "stages/stage16/stage16.h"
#include "state/inisial.h"

namespace gu::test {
namespace {

using I = Inisial;

// Most tests go through the same preparation: buyHeader() fetches the item, useHeader() brings out
// the steering buttons, and pullLever() opens the trap door. steer() has nothing to press until
// the header has been used.
class Stage16 : public ::testing::Test {
 protected:
  void SetUp() override { start(5000); }
  void start(int money) {
    player = std::make_unique<Player>(16, money);
    h = player->session.get();
  }
  // A hidden object is not returned by find(), so a null result is read here as not shown.
  bool shown(const char* name) { return h->engine().find(name) != nullptr; }
  // The result of find() is dereferenced unchecked, so the woman must be shown at the time of the
  // call. n runs from 1 to 3.
  GameObject& woman(int n) { return *h->engine().find("bba0" + std::to_string(n)); }
  float x(int n) { return woman(n).position().x; }
  float cameraX() { return h->engine().mainCamera()->position().x; }
  // The stall is to the right of the elevator: turn there, buy, close the popup, turn back.
  void turn() {
    h->tap(Target::name("Turn_Button"));
    // The camera pans after the tap. Anything tapped or dragged next needs the pan to be finished.
    h->wait(1.0);
  }
  // Starts and ends with the camera at the elevator. Calling it from the stall would turn the
  // wrong way and miss the header.
  void buyHeader() {
    turn();
    h->tap(Target::tag("header"));
    h->tap(Target::name("GetClose_Btn"));
    // Closing the popup does not free the input lock at once, so the turn button is tapped only
    // after this wait.
    h->wait(0.6);
    turn();
  }
  void useHeader() { h->drag(Target::name("item01"), Target::canvas(360, 640)); }
  void pullLever() { h->tap(Target::tag("rebar")); }
  // Holds a steering button for this many frames.
  void steer(const char* button, int frames) {
    h->press(Target::name(button));
    // The press already takes the first frame, so only frames - 1 are stepped: steer("left_btn",
    // 4) is the press plus three steps.
    h->step(frames - 1);
    h->release();
  }
  Hall_Down& hole() {
    // The trap door is looked up through the scene's object list by name, because find() gives
    // null while it is closed. If no object has that name, the helper throws, so a test can't go
    // on with a bad reference.
    for (auto& o : h->engine().scene()->objects())
      if (o->name() == "hall") return *o->component<Hall_Down>();
    throw std::runtime_error("no hole");
  }
  std::unique_ptr<Player> player;
  Session* h = nullptr;
};

TEST_F(Stage16, TheHeaderBringsOutTheReceiversAndTheSteeringPad) {
  EXPECT_FALSE(shown("controller_bba"));
  EXPECT_FALSE(shown("header01"));
  buyHeader();
  EXPECT_EQ(I::all_money, 3000);
  EXPECT_EQ(I::item01, "header");
  useHeader();
  for (const char* name :
       {"controller_bba", "left_btn", "right_btn", "header01", "header02", "header03"})
    EXPECT_TRUE(shown(name)) << name;
  EXPECT_FALSE(shown("item01"));
  EXPECT_FALSE(shown("item_back"));
  // The flag stays at 1 because the header is used up once and for good, unlike an item whose
  // effect ends after a while.
  EXPECT_EQ(I::item01_interval, 1) << "for the rest of the stage";
  EXPECT_EQ(I::time_stop, 0) << "no pause on this stage";
}

TEST_F(Stage16, TheHeaderIsRefusedAtTheStallUnderTheLockOrWhenSomethingElseIsInTheSlot) {
  struct Case {
    // Each case breaks one condition after a normal purchase. Only the wrong item gets as far as
    // playing the put sound; the other two are refused before that.
    const char* why;
    std::function<void()> before;
    bool putSound;
  };
  const Case cases[] = {
      {"the camera stands at the stall", [this] { turn(); }, false},
      {"a popup holds the input lock", [] { I::popup_lock = 1; }, false},
      {"the slot holds something else", [] { I::item01 = "banana"; }, true},
  };
  for (const Case& c : cases) {
    // A fresh start for each case keeps the lock or the slot content set by one case from deciding
    // the next.
    start(5000);
    buyHeader();
    c.before();
    // Cleared after the purchase and the case's own setup, so that only sounds caused by the drag
    // itself are counted.
    h->engine().audio().clearPlayed();
    useHeader();
    EXPECT_FALSE(shown("controller_bba")) << c.why;
    EXPECT_EQ(I::item01_interval, 0) << c.why;
    auto played = h->engine().audio().played();
    EXPECT_EQ(std::count(played.begin(), played.end(), "sounds/put.json"), c.putSound ? 1 : 0)
        << c.why;
  }
}

TEST_F(Stage16, APurchaseWithSlotOneFilledTakesTheCoinsWithoutFillingIt) {
  turn();
  // The slot is filled by hand to reach a state in which the purchase finds it occupied. The price
  // of 2000 is still taken: 5000 - 2000 = 3000.
  I::item_num = 1;
  I::item01 = "banana";
  h->tap(Target::tag("header"));
  EXPECT_EQ(I::all_money, 3000);
  EXPECT_TRUE(shown("Get_Popup"));
  EXPECT_EQ(I::item01, "banana") << "the slot is not filled";
  EXPECT_EQ(I::item_num, 1);
  EXPECT_TRUE(shown("header")) << "still on sale";
  Json dump = h->dump();
  EXPECT_EQ(dump["log"].back(), "タッチ");
}

TEST_F(Stage16, WithoutEnoughCoinsTheHeaderStaysOnSaleAndTheCountdownStops) {
  // 1999 is one coin below the price of 2000.
  start(1999);
  turn();
  h->tap(Target::tag("header"));
  EXPECT_TRUE(shown("Error_Popup"));
  EXPECT_EQ(I::time_stop, 1);
  EXPECT_EQ(I::all_money, 1999);
  EXPECT_EQ(I::item_num, 0);
}

TEST_F(Stage16, SteeringStopsOneStepPastItsBoundsTestedOnTheFirstOldWoman) {
  buyHeader();
  useHeader();
  // The distances to the first woman are recorded because only her position is tested against the
  // bounds. The others must move by the same amount even when that takes them past the limit.
  float gap12 = x(2) - x(1), gap13 = x(3) - x(1);
  float camera = cameraX();
  // 60 frames here and 200 below are more than the way to each bound needs, so the final position
  // comes from the bound and not from how long the button was held.
  steer("left_btn", 60);
  EXPECT_NEAR(x(1), -2.1f, 0.01f);
  EXPECT_NEAR(x(2) - x(1), gap12, 1e-4) << "all three move together";
  EXPECT_NEAR(x(3) - x(1), gap13, 1e-4);
  EXPECT_EQ(cameraX(), camera) << "moving left never moves the camera";
  steer("right_btn", 200);
  EXPECT_NEAR(x(1), 6.9f, 0.01f);
  EXPECT_NEAR(x(3) - x(1), gap13, 1e-4);
}

TEST_F(Stage16, SteeringPastSixPansTheCameraToTheRightEnd) {
  buyHeader();
  useHeader();
  // The frame limit keeps the loop from hanging if steering stops working. The assertion after it
  // then tells a timeout from a woman who really reached 6.
  int frames = 0;
  h->press(Target::name("right_btn"));
  while (x(1) < 6.0f && frames++ < 200) h->step();
  h->release();
  ASSERT_GE(x(1), 6.0f);
  // The pan goes on after the button is released, so the camera is given time to arrive. It ends
  // between 7.5 and 7.65 because it halts on the first step that passes the end.
  h->wait(1.5);
  EXPECT_GT(cameraX(), 7.5f);
  EXPECT_LT(cameraX(), 7.5f + 0.15f) << "it stops within a step of the end";
  EXPECT_EQ(h->engine().find("Turn_Button")->sprite()->image().path,
            "sprites/ui/btn_turn_left.svg");
  turn();
  EXPECT_LT(cameraX(), -0.11f) << "the turn button brings the camera back";
}

TEST_F(Stage16, AHeldButtonTakesTheInputLockAndItsReleaseFreesItWhoeverTookIt) {
  buyHeader();
  useHeader();
  // The button is pressed and kept down so that the lock can be checked in the middle of a hold.
  // steer() would already have released it.
  h->press(Target::name("left_btn"));
  EXPECT_EQ(I::popup_lock, 1);
  EXPECT_EQ(h->engine().find("left_btn")->sprite()->image().path,
            "sprites/stage16/btn_left_on.svg");
  h->release();
  EXPECT_EQ(I::popup_lock, 0);
  I::popup_lock = 1;  // as if a popup were open: the buttons steer anyway
  float before = x(1);
  steer("right_btn", 5);
  EXPECT_GT(x(1), before);
  // The lock was set by hand and not by this button, yet the release clears it. Anyone relying on
  // the lock while the steering buttons are in reach has to expect that.
  EXPECT_EQ(I::popup_lock, 0);
  EXPECT_EQ(h->engine().find("right_btn")->sprite()->image().path,
            "sprites/stage16/btn_right_off.svg");
}

TEST_F(Stage16, TheLeverOpensAndClosesTheTrapDoorFromTheFirstFrameButNotUnderTheLock) {
  EXPECT_FALSE(shown("hall"));
  pullLever();
  EXPECT_TRUE(shown("hall")) << "before anything is bought";
  EXPECT_EQ(h->engine().find("rebar")->sprite()->image().path, "sprites/stage16/lever_on.svg");
  pullLever();
  EXPECT_FALSE(shown("hall"));
  EXPECT_EQ(h->engine().find("rebar")->sprite()->image().path, "sprites/stage16/lever_off.svg");
  I::popup_lock = 1;
  pullLever();
  EXPECT_FALSE(shown("hall")) << "refused under the input lock";
}

TEST_F(Stage16, WhoeverStepsOntoTheOpenTrapDoorFallsAndClosingItHaltsTheFall) {
  buyHeader();
  useHeader();
  pullLever();
  // Four frames to the left are enough for the third woman to reach the trap door, but not for the
  // other two.
  steer("left_btn", 4);
  ASSERT_EQ(hole().bba03_down, 1) << "the third old woman walked onto it";
  EXPECT_TRUE(woman(3).animator()->getBool("down_flg"));
  EXPECT_EQ(hole().bba01_down + hole().bba02_down, 0);
  pullLever();
  // The height is read after the door has closed, so the comparison covers only the ten frames
  // during which it stays shut.
  float y = woman(3).position().y;
  h->step(10);
  EXPECT_EQ(woman(3).position().y, y) << "closed, the fall stands still";
  pullLever();
  h->step(1);
  EXPECT_LT(woman(3).position().y, y - 0.9f) << "open again, she drops on";
  EXPECT_EQ(I::game_goal, 0) << "one fallen is not enough";
}

TEST_F(Stage16, AFallenOldWomanIsNotCaughtAgainWhenHerApproachLiftsHerBack) {
  buyHeader();
  useHeader();
  pullLever();
  steer("left_btn", 4);
  ASSERT_EQ(hole().bba03_down, 1);
  h->wait(12.0);  // four approach windows, each putting her back at the others' height
  auto played = h->engine().audio().played();
  // The flag is already 1 and would look the same after a second catch, so the number of fall
  // sounds is what gives a repeat away.
  EXPECT_EQ(std::count(played.begin(), played.end(), "sounds/fall.json"), 1);
}

TEST_F(Stage16, TheStageIsWonOnlyWhenAllThreeHaveFallen) {
  buyHeader();
  useHeader();
  pullLever();
  Hall_Down& down = hole();
  int frames = 0;
  // The order matters. The third woman is reached by a short move to the left, then moving right
  // brings the second and finally the first onto the door.
  steer("left_btn", 4);
  h->press(Target::name("right_btn"));
  while (down.bba02_down != 1 && frames++ < 100) h->step();
  h->release();
  ASSERT_EQ(down.bba02_down, 1);
  // The extra half second gives a wrong early win time to show before the flag and the music are
  // checked.
  h->wait(0.5);
  EXPECT_EQ(I::game_goal, 0) << "two fallen";
  EXPECT_TRUE(hole().bgm_sound.isPlaying());
  h->press(Target::name("right_btn"));
  while (down.bba01_down != 1 && frames++ < 200) h->step();
  h->release();
  ASSERT_EQ(down.bba01_down, 1);
  EXPECT_EQ(I::game_goal, 1) << "in the frame the third one falls";
  EXPECT_FALSE(hole().bgm_sound.isPlaying()) << "the music stops at the goal";
  // Read at the goal, because the reward is worked out from this value about a second later. With
  // 12.7 s left the total would be 3000 + 12 x 100 = 4200.
  float left = I::second;
  h->wait(1.1);
  EXPECT_TRUE(shown("clear"));
  EXPECT_EQ(I::second, left) << "the countdown stopped at the goal";
  EXPECT_EQ(I::all_money, 3000 + int(left) * 100);
  EXPECT_EQ(I::stage, 17);
}

TEST(Walkthrough16, WonByBuyingTheHeaderOpeningTheHoleAndSteeringAllThreeIn) {
  Player player(16, 2500);
  Session& h = player.h();
  h.tap(Target::name("Turn_Button"));
  h.wait(1.0);
  h.tap(Target::tag("header"));
  h.tap(Target::name("GetClose_Btn"));
  h.wait(0.6);
  h.tap(Target::name("Turn_Button"));
  h.wait(1.0);
  h.drag(Target::name("item01"), Target::name("bba02"));
  ASSERT_TRUE(h.engine().find("controller_bba"));
  h.tap(Target::tag("rebar"));
  h.hold(Target::name("left_btn"), 0.1);   // the one on the right steps onto the trap door
  h.hold(Target::name("right_btn"), 0.4);  // the middle one, then the one on the left
  // One more frame after the release lets the controls disappear before they are looked up.
  h.step();
  ASSERT_EQ(I::game_goal, 1);
  for (const char* control : {"left_btn", "right_btn", "rebar", "Turn_Button"})
    EXPECT_FALSE(h.engine().find(control)) << control << " is not drawn over the closed doors";
  // The reward is computed before the wait and added to 2500 - 2000 = 500, the coins left after
  // buying the header.
  int reward = int(I::second) * 100;
  h.wait(1.1);
  EXPECT_TRUE(h.engine().find("clear"));
  EXPECT_EQ(I::all_money, 500 + reward);
  EXPECT_EQ(h.store().get("Stage"), 17);
  h.tap(Target::name("next_btn"));
  h.step();
  EXPECT_EQ(h.engine().sceneName(), "stage17");
}

TEST(Walkthrough16, LostWhenTheCountdownRunsOutWithOneStillStanding) {
  Player player(16, 2500);
  Session& h = player.h();
  // Only the lever is pulled. Without the header there are no steering buttons, so nobody is moved
  // onto the open door before the 30 seconds run out.
  h.tap(Target::tag("rebar"));
  h.wait(30.1);
  ASSERT_EQ(h.engine().sceneName(), "gameover");
  EXPECT_EQ(h.dump()["objects"]["BackGround"]["sprite"], "sprites/gameover/no03.svg");
}

}  // namespace
}  // namespace gu::test
