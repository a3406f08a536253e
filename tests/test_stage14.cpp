// Stage 14, the ropes, the stone and the basin, played through its real scene: each rope
// bought, the stone thrown with and without ropes around it, a throw with little time left,
// and walkthroughs won and lost by real input.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "platform/anim/animator.h"
#include "play.h"
#include "session/session.h"
#include "stages/stage14/stage14.h"
#include "state/inisial.h"

namespace gu::test {
namespace {

using I = Inisial;

// The stone's path is the thread here: taken in the garden, carried back in slot 1, thrown at
// bba01, then timed by the stage's own clock. h belongs to player, so start() replaces both
// together.
class Stage14 : public ::testing::Test {
 protected:
  void SetUp() override { start(3000); }
  void start(int money) {
    player = std::make_unique<Player>(14, money);
    h = player->session.get();
  }
  bool shown(const std::string& name) { return h->engine().find(name) != nullptr; }
  // Reaches objects that shown() may report as hidden. The name must exist in the scene, because
  // callers use the result without a null check.
  GameObject* object(const std::string& name) {
    for (auto& o : h->engine().scene()->objects())
      if (o->name() == name) return o.get();
    return nullptr;
  }
  std::string look(const std::string& name) { return object(name)->sprite()->image().path; }
  float cameraX() { return h->engine().mainCamera()->position().x; }
  int played(const char* sound) {
    auto p = h->engine().audio().played();
    return int(std::count(p.begin(), p.end(), sound));
  }
  bool hit() { return object("bba01")->animator()->getBool("hit_flg"); }
  void turn() { player->turn(); }
  // The stone is in the rock garden next door: turn there, take it, close the popup.
  void takeStone() {
    h->tap(Target::tag("stone"));
    h->tap(Target::name("GetClose_Btn"));
    h->wait(0.6);
  }
  // Needs the camera at the garden. A rope opens no popup when it is bought, so unlike takeStone()
  // there is nothing to close.
  void pullRope(const std::string& rope) { h->tap(Target::tag(rope)); }
  void throwStone() { h->drag(Target::name("item01"), Target::name("bba01")); }
  // Runs frames until the stone's clock reads `t` seconds since the throw (or the goal).
  void untilStoneClock(float t) {
    Bba14_Run01& run = *object("StageLogic")->component<Bba14_Run01>();
    // The clock counts from the throw itself, so the frames spent on the drag do not blur the
    // times. The cap of 400 frames is about 6.7 s, well past the goal at 3.5 s; if it is reached,
    // the caller's next check fails.
    for (int n = 0; run.second_stone < t && I::game_goal == 0 && n < 400; ++n) h->step();
  }
  std::unique_ptr<Player> player;
  Session* h = nullptr;
};

TEST_F(Stage14, EachRopeSnapsWhenBoughtAndIsGoneASecondLaterWithNothingElseComingOfIt) {
  struct Case {
    const char* rope;
    int price;
  };
  const Case ropes[] = {{"rope01", 500}, {"rope02", 700}, {"rope03", 800}};
  for (const Case& c : ropes) {
    // A fresh purse for each rope, so each price is taken from the full 3000.
    start(3000);
    turn();
    std::string rope = c.rope;
    pullRope(rope);
    EXPECT_EQ(I::all_money, 3000 - c.price) << rope;
    EXPECT_EQ(look(rope), "sprites/stage14/" + rope + "_cut.svg") << rope;
    EXPECT_FALSE(shown("price_" + rope)) << rope;
    EXPECT_FALSE(shown("Get_Popup")) << rope << ": no popup";
    EXPECT_EQ(I::popup_lock, 0) << rope;
    EXPECT_EQ(I::item_num, 0) << rope;
    EXPECT_EQ(played("sounds/get.json"), 0) << rope << ": no sound";
    // The snapped rope still hangs there for a second, so this tap does land on it and must not
    // charge again.
    pullRope(rope);
    EXPECT_EQ(I::all_money, 3000 - c.price) << rope << ": a snapped rope is not sold again";
    h->wait(0.9);
    EXPECT_TRUE(shown(rope)) << rope;
    // The second tap's frames count too, so these waits carry the rope past one second since it
    // was bought.
    h->wait(0.1);
    EXPECT_FALSE(shown(rope)) << rope << ": gone a second after its purchase";
    EXPECT_EQ(I::item01_interval, 0) << rope;
  }
}

TEST_F(Stage14, ARopeTooDearOpensTheNotEnoughCoinsPopupAndStaysOnSale) {
  // Covers rope01 at 500 but not rope02 at 700.
  start(600);
  turn();
  pullRope("rope02");
  EXPECT_TRUE(shown("Error_Popup"));
  EXPECT_EQ(I::time_stop, 1);
  EXPECT_EQ(I::all_money, 600);
  EXPECT_EQ(look("rope02"), "sprites/stage14/rope02.svg");
}

TEST_F(Stage14, TheStoneIsFreeAndGoesIntoTheFirstSlot) {
  turn();
  takeStone();
  EXPECT_EQ(I::all_money, 3000);
  EXPECT_EQ(I::item01, "stone");
  EXPECT_EQ(I::item_num, 0) << "not counted as a purchase";
  EXPECT_TRUE(shown("item01"));
  EXPECT_TRUE(shown("item_back"));
  EXPECT_FALSE(shown("stone"));
  EXPECT_EQ(played("sounds/get.json"), 1);
}

TEST_F(Stage14, TheStoneWinsWhateverTheRopesDo) {
  struct Case {
    const char* why;
    std::function<void()> beforeTheStone, afterTheStone, afterTheThrow;
  };
  auto none = [] {};
  // A rope may be bought before the stone, after it, or while the stone is in flight. The timeline
  // after the throw has to be the same in each case.
  const Case cases[] = {
      {"no rope at all", none, none, none},
      {"a rope bought first", [this] { pullRope("rope01"); }, none, none},
      {"a rope bought just before the stone", [this] { pullRope("rope03"); }, none, none},
      {"a rope bought after the stone", none, [this] { pullRope("rope02"); }, none},
      {"a rope bought between the throw and the hit", none, none,
       [this] {
         // Setting the camera directly spends no frames, so only the tap itself runs between 0.5 s
         // and the hit at 1.5 s. The camera is then put back on the women.
         h->engine().mainCamera()->setPosition({7.6f, 0, -10});
         pullRope("rope01");
         h->engine().mainCamera()->setPosition({-0.11f, 0, -10});
       }},
  };
  for (const Case& c : cases) {
    start(3000);
    turn();
    c.beforeTheStone();
    takeStone();
    c.afterTheStone();
    turn();
    throwStone();
    ASSERT_FALSE(shown("item01")) << c.why;
    EXPECT_EQ(I::time_stop, 1) << c.why;
    float left = I::second;
    untilStoneClock(0.5f);
    c.afterTheThrow();
    untilStoneClock(1.45f);
    EXPECT_TRUE(shown("tarai")) << c.why << ": still falling at 1.45 s";
    untilStoneClock(1.5f);
    EXPECT_FALSE(shown("tarai")) << c.why;
    EXPECT_FALSE(shown("bba02")) << c.why << ": her friends flee";
    EXPECT_FALSE(shown("bba03")) << c.why;
    EXPECT_TRUE(hit()) << c.why;
    // Leaves 0.3 s after the hit, so a clang that repeated in the following frames would be
    // counted.
    untilStoneClock(1.8f);
    EXPECT_EQ(played("sounds/tarai.json"), 1) << c.why << ": one clang";
    untilStoneClock(3.45f);
    EXPECT_EQ(I::game_goal, 0) << c.why;
    // Five frames are 0.083 s, which takes the clock from 3.45 s past 3.5 s, where the goal is
    // set.
    h->step(5);
    ASSERT_EQ(I::game_goal, 1) << c.why << ": 3.5 s after the throw";
    // Exact equality holds because the throw stopped the countdown and nothing moved it
    // afterwards.
    EXPECT_EQ(I::second, left) << c.why;
  }
}

TEST_F(Stage14, TheThrowStopsTheCountdownAndTheMusicButLeavesTheShopOpen) {
  turn();
  takeStone();
  turn();
  throwStone();
  EXPECT_TRUE(object("tarai")->animator()->getBool("hit_flg"));
  EXPECT_EQ(I::popup_lock, 0) << "no input lock";
  // Raised by a throw; it stays 0 when the stone is refused, which the test of refused throws
  // relies on.
  EXPECT_EQ(I::item02_interval, 1);
  EXPECT_EQ(played("sounds/stage14_throw.json"), 1);
  EXPECT_FALSE(object("StageLogic")->component<Bba14_Run01>()->bgm_sound.isPlaying());
  float left = I::second;
  h->wait(1.0);
  EXPECT_EQ(I::second, left);
}

TEST_F(Stage14, AThrowWithTheLastFractionOfASecondStillWinsWithNothingToPay) {
  turn();
  takeStone();
  turn();
  // The drag uses about 0.17 s of this, so the stone leaves in time with a fraction of a second
  // left. That fraction rounds down to 0, hence no reward.
  I::second = 0.3f;
  throwStone();
  // Twelve times the time that was left, so the stage would be lost here if the countdown still
  // ran.
  h->wait(3.6);
  ASSERT_EQ(I::game_goal, 1);
  EXPECT_EQ(h->engine().sceneName(), "stage14");
  player->expectClearedThenNext(3000, 0);
}

TEST_F(Stage14, TheStoneIsNotThrownFromTheGardenOrUnderTheInputLock) {
  struct Case {
    const char* why;
    std::function<void()> before;
  };
  // Each obstacle is added to a setup that would otherwise throw, so it alone explains the
  // refusal: one more turn leaves the camera at the garden, or the input lock is set by hand.
  const Case cases[] = {
      {"the camera at the rock garden", [this] { turn(); }},
      {"a popup holds the input lock", [] { I::popup_lock = 1; }},
  };
  for (const Case& c : cases) {
    start(3000);
    turn();
    takeStone();
    turn();
    c.before();
    throwStone();
    EXPECT_TRUE(shown("item01")) << c.why;
    EXPECT_EQ(I::item02_interval, 0) << c.why;
    EXPECT_EQ(played("sounds/stage14_throw.json"), 0) << c.why;
  }
}

TEST(Walkthrough14, WonWithTheFreeStone) {
  Player p(14, 1500);
  p.turn();
  p.buyAndClose("stone");
  p.turn();
  p.h().drag(Target::name("item01"), Target::name("bba01"));
  // Taken after the throw, when the countdown has stopped, so it equals what is paid.
  int reward = int(I::second) * 100;
  p.h().wait(3.6);
  ASSERT_EQ(I::game_goal, 1);
  p.expectClearedThenNext(1500, reward);
}

TEST(Walkthrough14, LostPullingTheRopesUntilTheTimeRunsOut) {
  // Exactly the price of all three ropes, 500 + 700 + 800, which leaves nothing.
  Player p(14, 2000);
  p.turn();
  // The taps follow one another without a wait, since a bought rope neither opens a popup nor
  // locks the input.
  for (const char* rope : {"rope01", "rope02", "rope03"}) p.h().tap(Target::tag(rope));
  EXPECT_EQ(I::all_money, 0);
  // As long as the whole countdown, which buying ropes does not stop.
  p.h().wait(30.0);
  ASSERT_EQ(p.scene(), "gameover");
}

}  // namespace
}  // namespace gu::test
