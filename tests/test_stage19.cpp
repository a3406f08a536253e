// Stage 19, the big light and the UFO, played through its real scene: the light at either end
// of the camera track, the growth after 20 s, the alien's birth, walk and UFO, and walkthroughs
// won and lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/anim/animator.h"
#include "play.h"
#include "session/session.h"
#include "stages/stage19/stage19.h"
#include "state/inisial.h"
#include "wide_stage.h"

namespace gu::test {
namespace {

using I = Inisial;

// Turns to the storeroom and buys the big light, its popup closed until the lock is free.
void buyLight(Player& p) {
  turn(p.h());
  p.buyAndClose("big_light");
}

using stage19::kNormal;
using stage19::kSmall;

const char* kWomen[] = {"bba", "bba02", "bba03"};

// Holds one running game at a time. Player owns the session and h only borrows it, so h has to be
// taken again after each start(). The game's state sits in Inisial's static members, which the
// tests read and write directly beside the scene's objects.
class Stage19 : public ::testing::Test {
 protected:
  void SetUp() override { start(1500); }
  void start(int money) {
    // The new Player is built before the assignment destroys the old one, so for a moment both
    // sessions exist.
    player = std::make_unique<Player>(19, money);
    h = player->session.get();
  }
  bool shown(const char* name) { return h->engine().find(name) != nullptr; }
  // Dereferences the lookup unchecked, so a name that shown() reports as missing would crash the
  // test; assert shown() first where the object may be gone.
  GameObject& object(const char* name) { return *h->engine().find(name); }
  float cameraX() { return h->engine().mainCamera()->position().x; }
  void putCameraAt(float x) {
    Vec3 p = h->engine().mainCamera()->position();
    h->engine().mainCamera()->setPosition({x, p.y, p.z});
  }
  int timesPlayed(const std::string& sound) {
    auto played = h->engine().audio().played();
    return int(std::count(played.begin(), played.end(), sound));
  }
  void turn() { gu::test::turn(*h); }
  void buyLight() { gu::test::buyLight(*player); }
  void useLight() { h->drag(Target::name("item01"), Target::canvas(360, 600)); }
  // Compares floats exactly because growing sets these very constants. It may stop holding once an
  // approach pose changes their scale or place, so check it right after the growth.
  bool allGrown() {
    for (int i = 0; i < 3; ++i) {
      GameObject& w = object(kWomen[i]);
      if (w.localScale().x != stage19::kGrownScale) return false;
      if (w.position().x != stage19::kGrownAt[i].x || w.position().y != stage19::kGrownAt[i].y)
        return false;
    }
    return true;
  }
  // Steps until the condition holds, at most `seconds` long; false if it never did.
  bool until(const std::function<bool()>& done, double seconds) {
    // Counts at 60 frames per second: 6.0 s gives at most 360 steps. The condition is tested
    // before each step and once after the last, so a change made by the final frame still counts.
    for (int frames = int(seconds * 60); frames > 0; --frames) {
      if (done()) return true;
      h->step();
    }
    return done();
  }
  std::unique_ptr<Player> player;
  Session* h = nullptr;
};

TEST_F(Stage19, TheBigLightDependsOnWhereTheCameraLooksAndHowBigTheyAre) {
  struct Case {
    float cameraX;
    bool smallBefore;
    bool grows;  // -10 s and the big sound
    bool lightsTheEye;
    const char* why;
  };
  // Only the camera's x and the women's size vary. The two effects are judged separately, which is
  // why x = 3.0 gives both while either end gives at most one.
  const Case cases[] = {
      {-0.26f, true, true, false, "at the elevator end they grow at once"},
      {-0.26f, false, false, false, "grown already: the light is used up for nothing"},
      {7.65f, true, false, true, "at the storeroom it lights the eye"},
      {7.65f, false, false, true, "the eye lights whatever their size"},
      {3.0f, true, true, true, "between the ends it does both"},
  };
  for (const Case& c : cases) {
    start(1500);
    buyLight();
    if (!c.smallBefore) {
      // Growing them by hand takes both steps: the flag that the light's code goes by, and growUp
      // for their size and places.
      I::size_flg = kNormal;
      stage19::growUp(&object("bba"), &object("bba02"), &object("bba03"));
    }
    putCameraAt(c.cameraX);
    float left = I::second;
    // Called directly instead of dragged, so no frame passes between reading the countdown and
    // checking it; the 10 s cost can then be tested to 1e-4.
    object("item01").component<Put19_Item01>()->Touch_Item();
    EXPECT_FALSE(shown("item01")) << c.why;
    EXPECT_NEAR(I::second, c.grows ? left - 10 : left, 1e-4) << c.why;
    EXPECT_EQ(timesPlayed("sounds/stage19_big.json"), c.grows ? 1 : 0) << c.why;
    EXPECT_EQ(I::size_flg, c.smallBefore && !c.grows ? kSmall : kNormal) << c.why;
    if (c.grows) {
      EXPECT_TRUE(allGrown()) << c.why;
    }
    EXPECT_EQ(object("et_eye").animator()->getBool("birth_flg"), c.lightsTheEye) << c.why;
    EXPECT_EQ(I::item01_interval, c.lightsTheEye ? 1 : 0) << c.why;
    EXPECT_EQ(I::popup_lock, c.lightsTheEye ? 1 : 0) << c.why;
    EXPECT_EQ(timesPlayed("sounds/stage19_birth.json"), c.lightsTheEye ? 1 : 0) << c.why;
    EXPECT_EQ(timesPlayed("sounds/put.json"), 0) << c.why << ": the use sound is never played";
  }
}

TEST_F(Stage19, SmallTheyStandStillAndAfterTwentySecondsTheyGrowAndComeNearer) {
  EXPECT_EQ(I::size_flg, kSmall);
  Vec3 before = object("bba").position();
  float scale = object("bba").localScale().x;
  h->wait(19.9);
  EXPECT_EQ(I::size_flg, kSmall);
  EXPECT_EQ(object("bba").position().y, before.y) << "no approach while small";
  EXPECT_EQ(object("bba").localScale().x, scale);
  h->wait(0.2);
  EXPECT_EQ(I::size_flg, kNormal);
  EXPECT_TRUE(allGrown());
  h->wait(1.0);  // the 30 % window: the fixed pose of the approach
  EXPECT_NEAR(object("bba02").localScale().x, 1.31f, 1e-4);
  EXPECT_NEAR(object("bba03").position().y, -0.15f, 1e-4);
}

TEST_F(Stage19, AtTwentySecondsTheGrowthWaitsForTheLockToBeFree) {
  h->wait(18.0);
  turn();
  h->tap(Target::tag("big_light"));
  ASSERT_TRUE(shown("Get_Popup"));
  h->wait(1.0);
  EXPECT_EQ(I::size_flg, kSmall) << "the purchase popup holds the lock";
  h->tap(Target::name("GetClose_Btn"));
  // The lock frees 0.5 s after the close. 0.4 s is short of that and the further 0.2 s passes it,
  // so the growth that was held back happens in between.
  h->wait(0.4);
  EXPECT_EQ(I::size_flg, kSmall) << "still locked for the half second after closing";
  h->wait(0.2);
  EXPECT_EQ(I::size_flg, kNormal);
}

TEST_F(Stage19, TheEyeHatchesTheAlienOneSecondAfterItIsLit) {
  buyLight();
  useLight();
  h->wait(0.9);
  EXPECT_TRUE(shown("et_eye"));
  EXPECT_FALSE(shown("et"));
  h->wait(0.15);
  EXPECT_FALSE(shown("et_eye"));
  EXPECT_TRUE(shown("et"));
  // The reaction flag clears at the hatching but the lock does not, and that lock is what later
  // keeps the women from growing.
  EXPECT_EQ(I::item01_interval, 0);
  EXPECT_EQ(I::popup_lock, 1) << "held for the rest of the stage";
}

TEST_F(Stage19, WithTheWomenStillSmallTheUfoLiftsThemAwayAndTheAlienWalksOffToWin) {
  buyLight();
  useLight();
  ASSERT_TRUE(until([&] { return shown("ufo"); }, 6.0));
  EXPECT_LT(object("et").position().x, -0.6f);
  EXPECT_LT(cameraX(), -0.11f) << "the alien pulled the camera back to the elevator";
  EXPECT_EQ(object("et").animator()->getBool("stop_flg"), true);
  EXPECT_EQ(I::size_flg, kSmall) << "the lock kept them from growing";
  h->wait(1.55);
  EXPECT_EQ(I::time_stop, 1) << "the lifting has begun: the countdown stands still";
  EXPECT_EQ(timesPlayed("sounds/stage19_ufo.json"), 1);
  // Read while the countdown is stopped, so it can be compared exactly at the goal.
  float left = I::second;
  ASSERT_TRUE(until([&] { return !shown("bba"); }, 5.0));
  EXPECT_FALSE(shown("bba02"));
  EXPECT_FALSE(shown("bba03"));
  EXPECT_EQ(object("et").animator()->getBool("stop_flg"), false) << "the alien walks on";
  EXPECT_EQ(I::game_goal, 0);
  ASSERT_TRUE(until([&] { return I::game_goal == 1; }, 3.0));
  EXPECT_LT(object("et").position().x, -5.0f);
  EXPECT_EQ(I::second, left);
  h->wait(1.1);
  EXPECT_TRUE(shown("clear"));
  EXPECT_EQ(I::stage, 20);
}

TEST_F(Stage19, WithTheWomenGrownTheAlienRisesIntoTheUfoAloneAndTheCountdownRunsOn) {
  buyLight();
  // Sets only the flag and leaves their scale alone. This line is the sole difference from the
  // setup of the winning test, so the flag decides whom the UFO takes.
  I::size_flg = kNormal;
  useLight();
  ASSERT_TRUE(until([&] { return shown("ufo"); }, 6.0));
  h->wait(1.55);
  EXPECT_EQ(I::time_stop, 0);
  float y = object("et").position().y;
  h->step(10);
  EXPECT_NEAR(object("et").position().y, y + 0.1f, 1e-3);
  EXPECT_TRUE(shown("bba"));
  // Without this the time-out could end the scene during the rise. The 25 s limit below outlasts
  // the 20 s set here, so the loss must arrive within it.
  I::second = 20;  // time enough to watch it go
  ASSERT_TRUE(until([&] { return !shown("et"); }, 8.0));
  EXPECT_TRUE(object("ufo").animator()->getBool("up_flg"));
  EXPECT_EQ(I::game_goal, 0);
  EXPECT_TRUE(until([&] { return h->engine().sceneName() == "gameover"; }, 25.0));
}

TEST_F(Stage19, OnceTheStageIsDecidedTheBigLightDoesNothing) {
  // Takes the address of each flag so both endings run the same checks, one per fresh game. No
  // frame runs between raising the flag and the call, so only the light's own guard is tested.
  for (int* decided : {&I::game_goal, &I::game_over}) {
    start(1500);
    buyLight();
    Put19_Item01* light = object("item01").component<Put19_Item01>();
    *decided = 1;
    light->Touch_Item();
    EXPECT_EQ(I::item01, "big_light");
    EXPECT_FALSE(object("et_eye").animator()->getBool("birth_flg"));
    EXPECT_EQ(I::popup_lock, 0);
  }
}

TEST(Walkthrough19, WonByShiningTheBigLightOnTheEyeWhileTheyAreSmall) {
  Player player(19, 1500);
  Session& h = player.h();
  buyLight(player);
  h.drag(Target::name("item01"), Target::name("et_eye"));
  h.wait(14.0);
  EXPECT_EQ(I::game_goal, 1);
  EXPECT_TRUE(h.engine().find("next_btn"));
  EXPECT_EQ(I::stage, 20);
  EXPECT_EQ(h.store().get("Stage"), 20);
  h.wait(3.0);
  ASSERT_EQ(h.engine().sceneName(), "stage19") << "the clear screen waits for the player";
  int paid = I::all_money;
  h.tap(Target::name("next_btn"));
  h.step();
  EXPECT_EQ(I::all_money, paid) << "Next on the clear screen buys nothing";
  EXPECT_EQ(h.engine().sceneName(), "stage20");
}

TEST(Walkthrough19, LostByGrowingThemWithTheLightAndThenRunningOutOfTime) {
  Player player(19, 1500);
  Session& h = player.h();
  buyLight(player);
  turn(h);
  h.drag(Target::name("item01"), Target::name("bba"));
  EXPECT_EQ(I::size_flg, kNormal);
  // Growing them cost 10 s, and buying and turning took more, so 17.5 s outlasts what is left of
  // the 30.
  h.wait(17.5);
  EXPECT_EQ(h.engine().sceneName(), "gameover");
}

TEST(Walkthrough19, LostWhenTheEyeIsLitOnlyAfterTheyHaveGrown) {
  Player player(19, 1500);
  Session& h = player.h();
  turn(h);
  h.tap(Target::tag("big_light"));
  h.tap(Target::name("GetClose_Btn"));
  h.wait(19.0);
  ASSERT_EQ(I::size_flg, kNormal);
  h.drag(Target::name("item01"), Target::name("et_eye"));
  // Less than 10 s remain once they have grown by themselves at 20 s, and lighting the eye costs
  // no time, so 12 s runs the countdown out.
  h.wait(12.0);
  EXPECT_EQ(h.engine().sceneName(), "gameover");
}

TEST(Walkthrough19, LostByTimeOutWhenNothingIsDone) {
  Player player(19, 1500);
  Session& h = player.h();
  h.wait(30.1);
  EXPECT_EQ(h.engine().sceneName(), "gameover");
}

}  // namespace
}  // namespace gu::test
