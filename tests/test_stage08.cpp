// Stage 8, the duckling in the straw, played through its real scene: the three piles and their
// looks, the duckling's walk and the camera pan back to the elevator, the duck that never stops,
// and walkthroughs won and lost by real input.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/anim/animator.h"
#include "play.h"
#include "session/session.h"
#include "stages/stage08/stage08.h"
#include "state/inisial.h"

namespace gu::test {
namespace {

using I = Inisial;

// Fixture for stage 8. shown() asks the engine's find(), which no longer returns an object once it
// has gone from view, while object() walks the scene's own list and still reaches it. That is how
// the look of the hidden turn button can be read after the winning tap.
class Stage08 : public ::testing::Test {
 protected:
  void SetUp() override { start(); }
  void start() {
    player = std::make_unique<Player>(8, 1000);
    h = player->session.get();
  }
  bool shown(const char* name) { return h->engine().find(name) != nullptr; }
  GameObject* object(const char* name) {
    for (auto& o : h->engine().scene()->objects())
      if (o->name() == name) return o.get();
    return nullptr;
  }
  // The name must belong to an object in the scene that has a sprite, because the result of
  // object() is used without a null check.
  std::string look(const char* name) { return object(name)->sprite()->image().path; }
  float cameraX() { return h->engine().mainCamera()->position().x; }
  bool charmed() { return object("bba")->animator()->getBool("love_flg"); }
  // Reads the audio engine's list and not the dump, so names here are full paths such as
  // "sounds/stage08_quack.json".
  int played(const char* sound) {
    auto p = h->engine().audio().played();
    return int(std::count(p.begin(), p.end(), sound));
  }
  // The garden with two of the piles is to the right of the elevator.
  void turn() { player->turn(); }
  void tapPile(const char* tag, int times) {
    for (int i = 0; i < times; ++i) h->tap(Target::tag(tag));
  }
  std::unique_ptr<Player> player;
  Session* h = nullptr;
};

TEST_F(Stage08, EachPileChangesItsLookAtEveryTapAndGoesAtTheThird) {
  struct Case {
    const char* tag;
    const char* name;
    bool inTheGarden;
  };
  // Tag and object name differ for two piles: tag "wara02" belongs to "wara_etc01". Taps go by
  // tag, looks by name.
  const Case piles[] = {
      {"wara", "wara", true}, {"wara02", "wara_etc01", false}, {"wara03", "wara_etc02", true}};
  const char* looks[] = {"sprites/stage08/wara.svg", "sprites/stage08/wara02.svg",
                         "sprites/stage08/wara03.svg"};
  for (const Case& c : piles) {
    // Zero taps is a case too and checks the untouched pile. The look is compared below three taps
    // only, which keeps the index inside looks.
    for (int taps = 0; taps <= 3; ++taps) {
      start();
      if (c.inTheGarden) turn();
      tapPile(c.tag, taps);
      if (taps < 3) {
        EXPECT_TRUE(shown(c.name)) << c.tag << " after " << taps;
        EXPECT_EQ(look(c.name), looks[taps]) << c.tag << " after " << taps;
      } else {
        EXPECT_FALSE(shown(c.name)) << c.tag << " is gone at the third tap";
      }
      EXPECT_EQ(played("sounds/stage08_rustle.json"), taps) << c.tag;
      // The std::string makes this compare text; two plain char pointers would compare addresses.
      bool duckling = c.tag == std::string("wara") && taps == 3;
      EXPECT_EQ(shown("kogamo"), duckling) << c.tag << " after " << taps;
      EXPECT_EQ(charmed(), duckling) << c.tag << " after " << taps;
      EXPECT_EQ(I::time_stop, duckling ? 1 : 0) << c.tag << " after " << taps;
    }
  }
}

TEST_F(Stage08, TheDecoysChangeNothingElseAndTheStageIsLostAtTheTimeOut) {
  turn();
  tapPile("wara03", 3);
  // The "wara02" pile stands in the elevator hall, so the camera has to go back before it can be
  // tapped.
  turn();
  tapPile("wara02", 3);
  EXPECT_EQ(I::item01_interval, 0);
  EXPECT_EQ(I::popup_lock, 0);
  EXPECT_EQ(played("sounds/stage08_quack.json"), 0);
  h->wait(30.0);
  EXPECT_EQ(h->engine().sceneName(), "gameover");
}

TEST_F(Stage08, TheDucklingComingOutStopsTimeHoldsTheInputAndClearsTheFloorEightSecondsLater) {
  turn();
  tapPile("wara", 3);
  float left = I::second;
  EXPECT_EQ(I::popup_lock, 1);
  EXPECT_EQ(I::item01_interval, 1);
  EXPECT_EQ(played("sounds/stage08_quack.json"), 1);
  float x = object("kogamo")->position().x;
  h->step(10);
  EXPECT_NEAR(object("kogamo")->position().x, x - 0.4f, 1e-3) << "0.04 a frame to the left";
  // Ten frames and 7.5 s make about 7.7 s, just short of the 8 s walk. The 0.4 s below takes it to
  // about 8.1 s.
  h->wait(7.5);
  EXPECT_EQ(I::game_goal, 0) << "not yet";
  EXPECT_EQ(I::second, left) << "the countdown stands still";
  h->wait(0.4);
  ASSERT_EQ(I::game_goal, 1);
  EXPECT_EQ(I::item01_interval, 0);
  float walked = object("kogamo")->position().x;
  h->step(5);
  EXPECT_EQ(object("kogamo")->position().x, walked) << "the duckling has stopped";
  h->wait(1.1);
  EXPECT_TRUE(shown("clear"));
  EXPECT_EQ(I::all_money, 1000 + int(left) * 100) << "paid from the time at the third tap";
  EXPECT_EQ(I::stage, 9);
}

TEST_F(Stage08, TheDuckWaddlesLeftEveryFrameWhateverTheGameIsDoing) {
  struct Case {
    const char* why;
    // Runs after start(), because a new session sets up the state these changes are made to.
    std::function<void()> before;
  };
  const Case cases[] = {
      {"playing", [] {}},
      {"under the input lock", [] { I::popup_lock = 1; }},
      {"with the countdown paused", [] { I::time_stop = 1; }},
      {"after the goal", [] { I::game_goal = 1; }},
  };
  for (const Case& c : cases) {
    start();
    c.before();
    float x = object("kamo")->position().x;
    h->step(20);
    // 20 frames at 0.03 move the duck 0.6 to the left, the same in all four states.
    EXPECT_NEAR(object("kamo")->position().x, x - 20 * 0.03f, 1e-3) << c.why;
  }
}

TEST_F(Stage08, TheCameraPansBackToTheElevatorFromTheSecondSecondOfTheWalk) {
  turn();
  ASSERT_GT(cameraX(), 7.5f);
  EXPECT_EQ(look("Turn_Button"), "sprites/ui/btn_turn_left.svg");
  tapPile("wara", 3);
  float atTheStall = cameraX();
  // 1.95 s and then 2.05 s bracket the start of the pan.
  h->wait(1.95);
  EXPECT_EQ(cameraX(), atTheStall) << "no pan before 2 s";
  h->wait(0.1);
  EXPECT_LT(cameraX(), atTheStall);
  int frames = 0;
  float before = cameraX();
  // From 7.5 the pan needs about 51 frames at 0.15 each. The limit of 100 turns a camera that gets
  // stuck into a failed check instead of an endless loop.
  while (cameraX() >= -0.11f && frames++ < 100) {
    h->step();
    EXPECT_NEAR(cameraX(), before - 0.15f, 1e-3) << "0.15 a frame";
    before = cameraX();
  }
  EXPECT_LT(cameraX(), -0.11f);
  // The end is tested after a whole step has been made, so the camera may overshoot -0.11 but has
  // to stay right of -0.26.
  EXPECT_GT(cameraX(), -0.11f - 0.15f) << "it stops within a step of the end";
  h->step();
  EXPECT_EQ(look("Turn_Button"), "sprites/ui/btn_turn_right.svg");
  float end = cameraX();
  h->wait(1.0);
  EXPECT_EQ(cameraX(), end) << "and stays there";
}

TEST_F(Stage08, TapsCountWhileTheTurnButtonPansButNotUnderTheInputLockOrOnceDecided) {
  struct Case {
    const char* why;
    std::function<void()> before;
    int looksChanged;
  };
  const Case cases[] = {
      {"the camera on its way to the garden",
       [this] {
         // The lambda captures this and reads h when it is called, so it uses the session that
         // start() has just built for this case.
         h->tap(Target::name("Turn_Button"));
         h->step(3);
       },
       1},
      {"a popup holds the input lock", [] { I::popup_lock = 1; }, 0},
      {"the floor is already cleared", [] { I::game_goal = 1; }, 0},
      {"the duckling's walk holds the input",
       [this] {
         turn();
         tapPile("wara", 3);
         // No turn from the winning move on: the button has gone, the camera stays in the garden
         EXPECT_FALSE(shown("Turn_Button"));
         // The pan starts after 2 s, and the next 60 frames at 0.15 cover 9 units. The camera is
         // thus back at the elevator, where the tap can land on the hall's pile and be refused by
         // the lock, not by distance.
         h->wait(3.0);
       },
       0},
  };
  for (const Case& c : cases) {
    start();
    c.before();
    h->tap(Target::tag("wara02"));
    bool changed = look("wara_etc01") == "sprites/stage08/wara02.svg";
    EXPECT_EQ(changed ? 1 : 0, c.looksChanged) << c.why;
    EXPECT_EQ(h->dump()["log"].back(), "wara02") << "the tag is logged all the same: " << c.why;
  }
}

TEST(Walkthrough08, WonByTurningToTheGardenAndEmptyingThePileWithTheDuckling) {
  Player p(8, 1000);
  for (int i = 0; i < 3; ++i) p.h().tap(Target::tag("wara02"));  // the hall's pile: only straw
  p.turn();
  for (int i = 0; i < 3; ++i) p.h().tap(Target::tag("wara"));
  // Read right after the third tap, which stops the countdown, so the 8 s of walking do not reduce
  // the reward.
  int reward = int(I::second) * 100;
  p.h().wait(8.0);
  ASSERT_EQ(I::game_goal, 1);
  p.expectClearedThenNext(1000, reward);
}

TEST(Walkthrough08, LostWhenTheCountdownRunsOutWithTheDucklingStillHidden) {
  Player p(8, 1000);
  p.turn();
  p.h().tap(Target::tag("wara"));
  // Two taps leave the pile at its last look, one short of the duckling, and the countdown keeps
  // running.
  p.h().tap(Target::tag("wara"));
  p.h().wait(30.0);
  ASSERT_EQ(p.scene(), "gameover");
}

}  // namespace
}  // namespace gu::test
