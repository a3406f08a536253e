// Stage 6, dog food, played through its real scene: who gets a pack by where the camera looks,
// her first pack and the chase that the second one starts, and walkthroughs won and lost.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/anim/animator.h"
#include "play.h"
#include "session/session.h"
#include "stages/stage06/stage06.h"
#include "state/inisial.h"
#include "wide_stage.h"

namespace gu::test {
namespace {

using I = Inisial;

// The game state lives in statics of Inisial, so tests read it through I:: after acting through h.
// The session belongs to player; h is a borrowed pointer that must be set again whenever player is
// replaced.
class Stage06 : public ::testing::Test {
 protected:
  void SetUp() override { start(1500); }
  // May be called again inside a test for a fresh game. The new Player is built before the old one
  // is destroyed, and pointers or references taken from the old session are dead afterwards.
  void start(int money) {
    player = std::make_unique<Player>(6, money);
    h = player->session.get();
  }
  bool shown(const char* name) { return h->engine().find(name) != nullptr; }
  // Dereferences what find() returns without a check, so call it just for objects that shown()
  // would report as present.
  GameObject& object(const char* name) { return *h->engine().find(name); }
  bool herFlag(const char* name) { return object("bba").animator()->getBool(name); }
  bool dogFlag(const char* name) { return object("dog").animator()->getBool(name); }
  float cameraX() { return h->engine().mainCamera()->position().x; }
  int timesPlayed(const std::string& sound) {
    auto played = h->engine().audio().played();
    return int(std::count(played.begin(), played.end(), sound));
  }
  bool logged(const std::string& line) {
    auto lines = h->dump()["log"];
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  void turn() { gu::test::turn(*h); }
  void buy(const char* tag) { player->buyAndClose(tag); }
  // Turns to the pet corner, buys both packs (dog_food into slot 1) and, unless told to stay,
  // turns back to the elevator.
  void buyBoth(bool turnBack = true) {
    // The packs are sold at the pet corner, so the turn comes first. Buying dog_food first is what
    // puts it in slot 1, and use(1) and use(2) depend on that order.
    turn();
    buy("dog_food");
    buy("dog_food02");
    if (turnBack) turn();
  }
  // Drags the pack of a slot out and lets go over her (or, at the pet corner, anywhere).
  void use(int slot) {
    const char* item = slot == 1 ? "item01" : "item02";
    // The drop point is one fixed spot on the canvas, because the camera position and not the drop
    // decides who gets the pack. The drag itself runs 0.2 s of game time.
    h->drag(Target::name(item), Target::canvas(360, 600));
  }
  std::unique_ptr<Player> player;
  Session* h = nullptr;
};

TEST_F(Stage06, BothPacksCostFiveHundredAndGoIntoTheFirstTwoSlots) {
  buyBoth(false);
  EXPECT_EQ(I::all_money, 500);
  EXPECT_EQ(I::item01, "dog_food");
  EXPECT_EQ(I::item02, "dog_food02");
  EXPECT_TRUE(shown("item01"));
  EXPECT_TRUE(shown("item02"));
  EXPECT_FALSE(shown("item03"));
  EXPECT_FALSE(shown("dog_food"));
  EXPECT_FALSE(shown("price_dog_food02"));
}

TEST_F(Stage06, WithUnderFiveHundredCoinsAPackOpensTheNotEnoughCoinsPopup) {
  // Replaces the 1500-coin game from SetUp with one that is a single coin short of the price.
  start(499);
  turn();
  h->tap(Target::tag("dog_food"));
  EXPECT_TRUE(shown("Error_Popup"));
  EXPECT_EQ(I::time_stop, 1);
  EXPECT_EQ(I::all_money, 499);
  EXPECT_EQ(I::item_num, 0);
}

// Tries both sides of the 7.5 limit: 7.5 itself still gives the pack to her, 7.65 gives it to the
// dog.
TEST_F(Stage06, WhereTheCameraLooksDecidesWhoGetsThePack) {
  struct Case {
    float cameraX;
    int direct;
    const char* why;
  };
  const Case cases[] = {
      {-0.26f, stage06::kToHer, "at the elevator end"},
      {3.0f, stage06::kToHer, "between the ends, moving"},
      {7.5f, stage06::kToHer, "exactly 7.5 is not yet the dog's end"},
      {7.65f, stage06::kToDog, "at the pet corner"},
  };
  for (const Case& c : cases) {
    // Each case uses up the pack in slot 1, so it needs a new game.
    start(1500);
    buyBoth(false);
    Vec3 p = h->engine().mainCamera()->position();
    h->engine().mainCamera()->setPosition({c.cameraX, p.y, p.z});
    // Read after the purchases, since the countdown runs while they are made.
    float left = I::second;
    // Called directly instead of through a drag, so no frame runs in between: the camera stays
    // where it was put and the cost is 5 s to within 1e-4.
    h->engine().find("item01")->component<Put06_Item>()->Touch_Item();
    EXPECT_EQ(I::stage06_camera_direct, c.direct) << c.why;
    EXPECT_NEAR(I::second, left - 5, 1e-4) << c.why << ": either way the pack costs 5 s";
    EXPECT_FALSE(shown("item01")) << c.why;
    if (c.direct == stage06::kToHer) {
      EXPECT_EQ(I::stage06_bba_eatnum, 1) << c.why;
      EXPECT_TRUE(herFlag("eat_flg")) << c.why;
      EXPECT_EQ(I::item01_interval, 1) << c.why;
    } else {
      EXPECT_EQ(I::stage06_bba_eatnum, 0) << c.why;
      EXPECT_TRUE(dogFlag("dogeat_flg")) << c.why;
      EXPECT_EQ(I::item01_interval, 0) << c.why << ": the dog's meal raises no interval";
    }
  }
}

TEST_F(Stage06, HerFirstPackCostsFiveSecondsAndSheMunchesForOneAndAHalf) {
  buyBoth();
  float left = I::second;
  use(1);
  EXPECT_NEAR(I::second, left - 5 - 0.2f, 0.05f) << "5 s, besides the drag's 0.2 s";
  EXPECT_TRUE(herFlag("eat_flg"));
  // The flag is up at once, but the sprite changes when the animator next runs, so one frame has
  // to pass.
  h->step();
  EXPECT_EQ(object("bba").sprite()->image().path, "sprites/stage06/bba_eat.svg");
  // With the frame above this is about 1.42 s after the pack, just short of 1.5; the next wait
  // brings it to about 1.62 s.
  h->wait(1.4);
  EXPECT_TRUE(herFlag("eat_flg"));
  h->wait(0.2);
  EXPECT_FALSE(herFlag("eat_flg"));
  EXPECT_EQ(I::item01_interval, 0);
  EXPECT_EQ(I::time_stop, 0) << "she walks on; the countdown never stopped";
  EXPECT_EQ(I::game_goal, 0);
}

TEST_F(Stage06, HerSecondPackBringsTheDogWhoChasesHerOffForFiveSecondsAndWins) {
  buyBoth();
  use(1);
  // Lets the 1.5 s of munching end, so that the chase is timed from the second pack and not from
  // the first.
  h->wait(1.6);
  float herX = object("bba").position().x;
  float dogX = object("dog").position().x;
  use(2);
  // Read after the second pack has taken its 5 s; from here on the countdown must not move at all.
  float left = I::second;
  EXPECT_EQ(I::stage06_bba_eatnum, 2);
  EXPECT_TRUE(logged("put022"));
  EXPECT_EQ(timesPlayed("sounds/stage06_bark.json"), 1);
  EXPECT_TRUE(herFlag("dog_flg"));
  EXPECT_TRUE(dogFlag("dogrun_flg"));
  EXPECT_EQ(I::time_stop, 1);
  // At 60 frames a second this is 294 frames: about 11.8 units for her and 29.4 for the dog, which
  // leaves room above the 10 and 25 asked for below.
  h->wait(4.9);
  EXPECT_EQ(I::game_goal, 0);
  EXPECT_LT(object("bba").position().x, herX - 10) << "0.04 a frame for about 5 s";
  EXPECT_LT(object("dog").position().x, dogX - 25) << "0.1 a frame for about 5 s";
  h->wait(0.2);
  EXPECT_EQ(I::game_goal, 1);
  EXPECT_EQ(I::second, left) << "the chase took no time off";
  EXPECT_EQ(I::item02_interval, 0);
  h->wait(1.1);
  EXPECT_TRUE(shown("clear"));
  // The two packs left 500 coins, and whole seconds are paid at 100 each: 12.9 s left would add
  // 1200.
  EXPECT_EQ(I::all_money, 500 + int(left) * 100);
  EXPECT_EQ(I::stage, 7);
}

TEST_F(Stage06, BothPacksWithinOneAndAHalfSecondsStartTheChaseAtOnceTimedFromTheFirst) {
  buyBoth();
  use(1);
  use(2);  // the other slot's reaction does not block this one
  EXPECT_EQ(I::stage06_bba_eatnum, 2);
  h->step();
  EXPECT_EQ(object("bba").sprite()->image().path, "sprites/stage06/bba_flee.svg")
      << "she drops her snack and runs";
  // rfind with position 0 finds the text at the very start or not at all, so this accepts any
  // image whose path begins with dog_run.
  EXPECT_EQ(object("dog").sprite()->image().path.rfind("sprites/stage06/dog_run", 0), 0u);
  EXPECT_EQ(I::time_stop, 1);
  EXPECT_EQ(I::item01_interval, 1);
  EXPECT_EQ(I::item02_interval, 1);
  // 0.2 s of drag, one frame and 4.7 s make about 4.92 s since the first pack; the 0.15 s below
  // carries it past 5. Timed from the second pack, the goal would still be open then.
  h->wait(4.7);  // the second drag took 0.2 s of the chase's 5
  EXPECT_EQ(I::game_goal, 0);
  h->wait(0.15);
  EXPECT_EQ(I::game_goal, 1);
}

TEST_F(Stage06, APackForTheDogIsLostAndWithOnlyOneLeftHerTheStageEndsAtTimeOut) {
  buyBoth(false);
  // The camera is still at the pet corner here, so this pack goes to the dog.
  use(1);
  EXPECT_TRUE(dogFlag("dogeat_flg"));
  EXPECT_EQ(object("dog").animator()->currentState(), "eat");
  turn();
  use(2);
  h->wait(1.6);
  EXPECT_EQ(I::stage06_bba_eatnum, 1) << "one pack reached her: she only ate it";
  EXPECT_EQ(I::game_goal, 0);
  // The countdown starts at 30 s, so waiting 30 more outlasts whatever is left of it.
  h->wait(30);
  EXPECT_EQ(h->engine().sceneName(), "gameover");
}

TEST_F(Stage06, APackForTheDogDuringHerMunchingLeavesHerMunchingForTheRestOfTheStage) {
  buyBoth();
  use(1);
  h->tap(Target::name("Turn_Button"));
  // Shorter than the full wait for a turn: with the 0.2 s drag the second pack must land before
  // her 1.5 s of munching are over.
  h->wait(0.9);
  // If the pan had not passed 7.5 the pack would go to her and start the chase, and the checks
  // below would test another case.
  ASSERT_GT(cameraX(), 7.5f);
  use(2);
  EXPECT_EQ(I::stage06_camera_direct, stage06::kToDog);
  h->wait(3.0);
  EXPECT_TRUE(herFlag("eat_flg"));
  EXPECT_EQ(I::item01_interval, 1);
}

TEST_F(Stage06, OnceTheStageIsDecidedNoPackIsSoldOrUsed) {
  for (const char* decided : {"won", "lost"}) {
    start(1500);
    turn();
    buy("dog_food");
    // Fetched before the stage is decided, so the use can be tried directly, without input that
    // might be refused earlier.
    Put06_Item* pack = object("item01").component<Put06_Item>();
    (decided == std::string("won") ? I::game_goal : I::game_over) = 1;
    h->tap(Target::tag("dog_food02"));
    EXPECT_EQ(I::all_money, 1000) << decided;
    EXPECT_EQ(I::item_num, 1) << decided;
    float left = I::second;
    pack->Touch_Item();
    EXPECT_EQ(I::second, left) << decided;
    // The camera still stands at the pet corner, so a use that was accepted would have changed
    // this to kToDog.
    EXPECT_EQ(I::stage06_camera_direct, stage06::kToHer) << decided;
    EXPECT_FALSE(dogFlag("dogeat_flg")) << decided;
  }
}

TEST(Walkthrough06, WonByFeedingHerBothPacksWithTheCameraOnHer) {
  Player player(6, 1500);
  Session& h = player.h();
  turn(h);
  for (const char* pack : {"dog_food", "dog_food02"}) player.buyAndClose(pack);
  turn(h);
  h.drag(Target::name("item01"), Target::name("bba"));
  // Longer than her 1.5 s of munching, so the second pack meets her walking again.
  h.wait(2.0);
  h.drag(Target::name("item02"), Target::name("bba"));
  // Covers the 5 s chase and the second or so until the clear screen with its Next button.
  h.wait(6.5);
  EXPECT_EQ(I::game_goal, 1);
  EXPECT_TRUE(h.engine().find("next_btn"));
  EXPECT_EQ(I::stage, 7);
  EXPECT_EQ(h.store().get("Stage"), 7);
  EXPECT_GT(I::all_money, 500);
  int paid = I::all_money;
  h.tap(Target::name("next_btn"));
  h.step();
  EXPECT_EQ(I::all_money, paid) << "Next on the clear screen buys nothing";
  EXPECT_EQ(h.engine().sceneName(), "stage07");
}

TEST(Walkthrough06, LostByTimeOutWhenNothingIsDone) {
  Player player(6, 1500);
  Session& h = player.h();
  h.wait(29.9);
  EXPECT_EQ(h.engine().sceneName(), "stage06");
  h.wait(0.2);
  EXPECT_EQ(h.engine().sceneName(), "gameover");
  EXPECT_EQ(I::all_money, 1500);
}

TEST(Walkthrough06, LostByFeedingTheDogBothPacks) {
  Player player(6, 1500);
  Session& h = player.h();
  turn(h);
  for (const char* pack : {"dog_food", "dog_food02"}) player.buyAndClose(pack);
  h.drag(Target::name("item01"), Target::name("dog"));
  h.drag(Target::name("item02"), Target::name("dog"));
  EXPECT_EQ(I::stage06_bba_eatnum, 0);
  // The two packs took 10 of the 30 s, so at most 20 s are left to run out.
  h.wait(20);
  EXPECT_EQ(h.engine().sceneName(), "gameover");
}

}  // namespace
}  // namespace gu::test
