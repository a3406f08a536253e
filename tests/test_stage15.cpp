// Stage 15, capsules and the ball, played through its real scene: the toy stall next door, the
// capsule's 2.5 s and the changed figures, the ball before and after a capsule, the stall's
// shared clock, and walkthroughs won and lost by real input.
#include <gtest/gtest.h>

#include "platform/scene/scene.h"
#include "play_wide.h"

namespace gu::test {
namespace {

using I = Inisial;

// Throws the item of a slot into the hall.
void toss(Player& p, int slot) {
  useAt(p, slot, Target::world(0, 0));
}

AudioSource& music(Player& p) {
  // The reference belongs to the sounds of the current scene, so it should be fetched again after
  // a scene change rather than kept.
  return p.h().engine().scene()->sharedSounds().at("bgm");
}

TEST(Stage15, ACapsuleSwallowsThemAndLeavesTheChangedFiguresTwoAndAHalfSecondsLater) {
  Player p = boughtAtTheStall(15, {"capcele01"});
  toss(p, 1);
  for (const char* name : {"bba", "bba02", "bba03", "pika_bba", "item01"})
    EXPECT_FALSE(p.shown(name)) << name;
  EXPECT_TRUE(p.shown("capsele"));
  EXPECT_EQ(I::poke_flg, 1);
  // item01_interval is 1 while the capsule is closed and goes back to 0 when the changed figures
  // appear.
  EXPECT_EQ(I::item01_interval, 1);
  EXPECT_EQ(I::time_stop, 0) << "the countdown keeps running";
  // The checks at 2.4 s and 2.55 s enclose the capsule's 2.5 s, so a timer that is noticeably too
  // short or too long fails one of them.
  p.h().wait(2.4);
  EXPECT_TRUE(p.shown("capsele"));
  p.h().wait(0.15);
  EXPECT_FALSE(p.shown("capsele"));
  for (const char* name : {"pika_bba", "pika_bba02", "pika_bba03"}) EXPECT_TRUE(p.shown(name));
  EXPECT_EQ(I::item01_interval, 0);
  EXPECT_EQ(I::game_goal, 0) << "a capsule never ends the stage";
}

TEST(Stage15, WhileACapsuleHoldsThemNothingElseCanBeThrown) {
  // Goods fill the slots in the order they are bought, so the capsule is in slot 1 and the ball in
  // slot 2.
  Player p = boughtAtTheStall(15, {"capcele01", "ball"});
  toss(p, 1);
  toss(p, 2);
  EXPECT_EQ(I::game_goal, 0);
  EXPECT_TRUE(p.shown("item02")) << "the ball stays in its slot";
  // 2.6 s is just past the capsule's 2.5 s. The same throw that was refused before now wins, which
  // shows that the refusal did not use up the ball.
  p.h().wait(2.6);
  toss(p, 2);
  EXPECT_EQ(I::game_goal, 1) << "once the figures stand there";
}

TEST(Stage15, AnotherCapsuleSwallowsTheChangedFiguresAndBringsThemBackAgain) {
  Player p = boughtAtTheStall(15, {"capcele01", "capcele02"});
  toss(p, 1);
  p.h().wait(2.6);
  // The second capsule starts from the changed figures, so it must hide those without bringing
  // back the women the first one removed.
  toss(p, 2);
  EXPECT_FALSE(p.shown("pika_bba"));
  EXPECT_FALSE(p.shown("bba")) << "the old women stay away";
  EXPECT_TRUE(p.shown("capsele"));
  p.h().wait(2.6);
  EXPECT_TRUE(p.shown("pika_bba"));
  EXPECT_EQ(I::poke_flg, 1);
}

TEST(Stage15, TheBallHitsTheFirstOldWomanAndWinsWhetherOrNotACapsuleCameFirst) {
  struct Case {
    const char* why;
    std::vector<std::string> goods;
    bool capsuleFirst;
  };
  const Case cases[] = {
      {"straight away", {"ball"}, false},
      {"after a capsule changed them", {"capcele01", "ball"}, true},
  };
  for (const Case& c : cases) {
    Player p = boughtAtTheStall(15, c.goods);
    if (c.capsuleFirst) {
      toss(p, 1);
      p.h().wait(2.6);
    }
    // The ball is the last item bought, so its slot number equals the number of goods: 1 when
    // bought alone, 2 after a capsule.
    int ballSlot = int(c.goods.size());
    toss(p, ballSlot);
    EXPECT_EQ(I::game_goal, 1) << c.why;
    // In the capsule case this woman was hidden before the throw, so the hit has to show her again
    // as well as hide the changed figures.
    EXPECT_TRUE(p.shown("bba")) << c.why;
    for (const char* name : {"bba02", "bba03", "pika_bba", "pika_bba02", "pika_bba03"})
      EXPECT_FALSE(p.shown(name)) << c.why << ": " << name;
    EXPECT_TRUE(p.flag("hit_flg")) << c.why;
    EXPECT_EQ(p.h().dump()["objects"]["bba"]["sprite"], "sprites/stage15/hit.svg") << c.why;
    EXPECT_EQ(timesPlayed(p, "sounds/stage15_hit.json"), 1) << c.why;
    EXPECT_FALSE(music(p).isPlaying()) << c.why << ": the music stops";
  }
}

TEST(Stage15, TheThirdPurchaseSoldOutTheStallAndEveryCapsuleLooksTheSame) {
  Player p(15, 5000);
  turn(p);
  ASSERT_TRUE(p.buyAndClose("capcele03"));
  ASSERT_TRUE(p.buyAndClose("capcele01"));
  // After two purchases the remaining goods are still on sale. Only the third one clears the
  // stall, including the ball and the capsule price tags.
  EXPECT_TRUE(p.shown("capcele02"));
  EXPECT_TRUE(p.shown("ball"));
  ASSERT_TRUE(p.buyAndClose("capcele02"));
  // Three capsules at 1000 coins each: 5000 - 3000 = 2000.
  EXPECT_EQ(I::all_money, 2000);
  for (const char* name : {"capcele01", "capcele02", "capcele03", "ball", "price_capcele01",
                           "price_capcele02", "price_capcele03", "price_ball"})
    EXPECT_FALSE(p.shown(name)) << name;
  auto image = [&](const char* slot) { return p.h().engine().find(slot)->sprite()->image().path; };
  EXPECT_EQ(image("item01"), "sprites/stage15/capsule.svg");
  EXPECT_EQ(image("item02"), image("item01"));
  EXPECT_EQ(image("item03"), image("item01"));
}

TEST(Stage15, NineHundredAndNinetyNineCoinsBuyTheBallButNoCapsule) {
  // 999 is one coin short of a capsule. The refused purchase takes nothing, and the ball costs
  // 500, which leaves 499.
  Player p(15, 999);
  turn(p);
  EXPECT_FALSE(p.buy("capcele01"));
  EXPECT_TRUE(p.shown("Error_Popup"));
  EXPECT_EQ(I::time_stop, 1);
  p.closeError();
  EXPECT_TRUE(p.buyAndClose("ball"));
  EXPECT_EQ(I::all_money, 499);
  EXPECT_EQ(I::item01, "ball");
}

TEST(Stage15, AnUnlockDuringACapsuleRunsOnTheSameClockAndRestartsTheCapsulesWait) {
  Player p = boughtAtTheStall(15, {"capcele01"});
  toss(p, 1);
  // As if a popup had just been closed: the poll and the capsule timer both count in `second`.
  I::popup_lock = 1;
  I::close_delay = 1;
  // Two counters add to the same variable, so the half second the unlock waits for is reached
  // after 0.25 s of play. 0.27 s is just past that.
  p.h().wait(0.27);
  EXPECT_EQ(I::popup_lock, 0) << "the clock runs twice as fast: 0.25 s frees the lock";
  // About 2.67 s have now passed since the throw, which would normally have opened the capsule.
  // Its wait started again from zero at the unlock, so only about 2.42 s count, and the next 0.15
  // s take it past 2.5 s.
  p.h().wait(2.4);
  EXPECT_TRUE(p.shown("capsele")) << "the unlock zeroed the capsule's wait as well";
  p.h().wait(0.15);
  EXPECT_TRUE(p.shown("pika_bba"));
}

TEST(Walkthrough15, WonByThrowingTheCheapBallAtTheFirstOldWoman) {
  Player p(15, 1500);
  turn(p);
  ASSERT_TRUE(p.buyAndClose("ball"));
  // The purchase happens at the stall, so the view is turned back to the hall before the ball is
  // thrown.
  turn(p);
  p.use(1);
  expectCleared(p, 1000, 16);
  p.h().tap(Target::name("next_btn"));
  p.h().step();
  EXPECT_EQ(p.scene(), "stage16");
}

TEST(Walkthrough15, LostWhenOnlyCapsulesAreThrown) {
  Player p = boughtAtTheStall(15, {"capcele02"}, 1500);
  toss(p, 1);
  // Buying and throwing have already used part of the countdown, so 30 more seconds are enough to
  // run it out.
  p.h().wait(30);
  EXPECT_EQ(p.scene(), "gameover");
}

}  // namespace
}  // namespace gu::test
