// Stage 18, the small light and the cleaner, played through its real scene: the free rubbish,
// the five seconds of smallness and the lock the light holds, the rubbish thrown while they are
// small, after they grew back and before the light, the cleaner's round, and walkthroughs won
// and lost by real input.
#include <gtest/gtest.h>

#include "play_wide.h"
#include "stage/bba_run.h"
#include "stages/stage18/stage18.h"

namespace gu::test {
namespace {

using I = Inisial;

// The small light into slot 1 and the rubbish into slot 2, back in the hall.
Player stocked(int money = 5000) {
  Player p(18, money);
  turn(p);
  EXPECT_TRUE(p.buyAndClose("small_light"));
  p.h().tap(Target::name("gomi_floor"));
  EXPECT_TRUE(p.shown("Get_Popup"));
  p.h().tap(Target::name("GetClose_Btn"));
  p.h().wait(0.6);
  turn(p);
  return p;
}

// A slot's item used: its image dragged into the hall (pickUp) and let go there (letGo).
void pickUp(Player& p, int slot) {
  p.h().press(Target::name("item0" + std::to_string(slot)));
  p.h().move(Target::canvas(360, 640));
}
void letGo(Player& p) {
  p.h().release();
}
void use(Player& p, int slot) {
  pickUp(p, slot);
  letGo(p);
}

bool small(Player& p, const char* woman) {
  return p.h().dump()["objects"][woman]["animator"].value("small_flg", false);
}

Bba18_Run01& timer(Player& p) {
  return *p.h().engine().find("StageLogic")->component<Bba18_Run01>();
}

// Runs frames until the small light has been on for `seconds`.
void untilLightHasShone(Player& p, float seconds) {
  for (int i = 0; i < 600 && timer(p).second < seconds; ++i) p.h().step();
}

TEST(Stage18, TheRubbishIsFreeAndTheSmallLightCostsAThousand) {
  Player p(18, 0);
  turn(p);
  EXPECT_FALSE(p.buy("small_light"));
  EXPECT_TRUE(p.shown("Error_Popup"));
  p.closeError();
  EXPECT_TRUE(p.buyAndClose("gomi"));
  EXPECT_EQ(I::item01, "gomi");
  EXPECT_EQ(I::all_money, 0);
  EXPECT_FALSE(p.shown("gomi_floor"));
  EXPECT_TRUE(p.shown("small_light"));
  EXPECT_TRUE(p.shown("price_small_light"));
}

TEST(Stage18, TheSmallLightShrinksAllThreeForFiveSecondsAndLocksTheFirstOne) {
  Player p = stocked();
  use(p, 1);
  for (const char* woman : {"bba01", "bba02", "bba03"}) EXPECT_TRUE(small(p, woman)) << woman;
  EXPECT_EQ(I::size_flg, stage18::kSmall);
  EXPECT_EQ(I::item01_interval, 1);
  EXPECT_EQ(I::popup_lock, 1);
  pickUp(p, 2);
  untilLightHasShone(p, 0.9f);
  letGo(p);
  EXPECT_TRUE(p.shown("item02")) << "the light's lock holds for a second";
  p.h().wait(0.2);
  EXPECT_EQ(I::popup_lock, 0);
  p.h().wait(3.9);
  for (const char* woman : {"bba01", "bba02", "bba03"}) EXPECT_FALSE(small(p, woman)) << woman;
  EXPECT_EQ(I::size_flg, stage18::kNormal);
  EXPECT_EQ(I::item01_interval, 0);
}

TEST(Stage18, OnlyRubbishThrownWhileTheyAreSmallLetsTheCleanerSweepThemUp) {
  struct Case {
    const char* why;
    bool lightFirst;
    float wait;  // seconds between the two uses
    int sizeAfter;
    bool won;
  };
  const Case cases[] = {
      {"thrown while they are small", true, 1.2f, stage18::kSmallForGood, true},
      {"thrown after they grew back", true, 5.5f, stage18::kNormal, false},
      {"thrown before the light", false, 1.2f, stage18::kSmall, false},
  };
  for (const Case& c : cases) {
    Player p = stocked();
    use(p, c.lightFirst ? 1 : 2);
    p.h().wait(c.wait);
    use(p, c.lightFirst ? 2 : 1);
    EXPECT_EQ(p.h().dump()["objects"]["rumba"]["state"], "run") << c.why;
    p.h().wait(0.7);
    EXPECT_FALSE(p.shown("gomi")) << c.why << ": the cleaner takes the rubbish first";
    EXPECT_EQ(I::size_flg, c.sizeAfter) << c.why;
    p.h().wait(7.8);  // the cleaner's whole round
    EXPECT_EQ(I::game_goal, c.won ? 1 : 0) << c.why;
    for (const char* woman : {"bba01", "bba02", "bba03"})
      EXPECT_EQ(p.shown(woman), !c.won) << c.why << ": " << woman;
  }
}

TEST(Stage18, TheCleanerSweepsThemUpOneByOneAndOnlyTheThirdWins) {
  Player p = stocked();
  use(p, 1);
  p.h().wait(1.1);
  use(p, 2);
  int frames = 0;
  while (p.shown("bba01") && frames++ < 600) p.h().step();
  ASSERT_FALSE(p.shown("bba01"));
  EXPECT_TRUE(p.shown("bba02"));
  EXPECT_EQ(I::game_goal, 0) << "the first one swept up is not enough";
  while (p.shown("bba02") && frames++ < 600) p.h().step();
  EXPECT_TRUE(p.shown("bba03"));
  EXPECT_EQ(I::game_goal, 0);
  while (p.shown("bba03") && frames++ < 600) p.h().step();
  EXPECT_EQ(I::game_goal, 1) << "in the frame the third one is swept up";
}

TEST(Stage18, TheCleanersRoundMeetsThemWhereverTheirApproachHasBroughtThem) {
  for (int window : {90, 50, 10}) {
    Player p = stocked();
    // Held in the pose of that window: the countdown and the approach stand still.
    I::time_stop = 1;
    for (const char* woman : {"bba01", "bba02", "bba03"})
      approach::pose(*p.h().engine().find(woman), window);
    use(p, 1);
    p.h().wait(1.1);
    use(p, 2);
    p.h().wait(7.0);
    EXPECT_EQ(I::game_goal, 1) << "at " << window << " %";
    for (const char* woman : {"bba01", "bba02", "bba03"})
      EXPECT_FALSE(p.shown(woman)) << window << " %: " << woman;
  }
}

TEST(Stage18, RubbishThrownJustBeforeTheFiveSecondsKeepsThemSmallAndJustAfterIsTooLate) {
  struct Case {
    float at;  // seconds after the light
    int sizeAfter;
  };
  for (const Case& c : {Case{4.88f, stage18::kSmallForGood}, Case{5.0f, stage18::kNormal}}) {
    Player p = stocked();
    use(p, 1);
    pickUp(p, 2);
    untilLightHasShone(p, c.at);
    letGo(p);
    EXPECT_EQ(I::size_flg, c.sizeAfter) << "thrown " << c.at << " s after the light";
    EXPECT_EQ(small(p, "bba03"), c.sizeAfter == stage18::kSmallForGood) << c.at;
  }
}

TEST(Stage18, WhileTheLightShinesAPopupNoLongerHoldsTheLock) {
  Player p = boughtAtTheStall(18, {"small_light"});
  use(p, 1);
  p.h().wait(1.2);
  turn(p);
  p.h().tap(Target::name("gomi_floor"));
  EXPECT_TRUE(p.shown("Get_Popup"));
  EXPECT_EQ(I::popup_lock, 0) << "the small light's timer freed it at once";
}

TEST(Stage18, AThirdPickupWithBothSlotsFullOpensThePopupAndTakesNothing) {
  Player p = stocked();
  use(p, 1);
  p.h().wait(1.1);
  use(p, 2);
  p.h().step();  // the timer frees the lock the throw took
  ASSERT_EQ(I::popup_lock, 0);
  int money = I::all_money;
  p.h().tap(Target::name("gomi"));
  EXPECT_TRUE(p.shown("Get_Popup")) << "the thrown rubbish is a pickup too";
  EXPECT_EQ(I::all_money, money);
  EXPECT_EQ(I::item_num, 2);
  EXPECT_EQ(I::item02, "gomi");
}

TEST(Walkthrough18, WonByShrinkingThemAndThrowingTheRubbishForTheCleaner) {
  Player p(18, 1500);
  turn(p);
  ASSERT_TRUE(p.buyAndClose("small_light"));
  ASSERT_TRUE(p.buyAndClose("gomi"));
  EXPECT_EQ(I::all_money, 500);
  turn(p);
  useAt(p, 1, Target::name("bba02"));
  p.h().wait(1.0);
  useAt(p, 2, Target::world(0, -1.5f));
  int frames = 0;
  while (I::game_goal != 1 && frames++ < 600) p.h().step();
  expectCleared(p, 500, 19);
}

TEST(Walkthrough18, LostByThrowingTheRubbishBeforeShrinkingThem) {
  Player p = boughtAtTheStall(18, {"gomi", "small_light"}, 1500);
  useAt(p, 1, Target::world(0, -1.5f));
  p.h().wait(1.0);
  useAt(p, 2, Target::name("bba02"));
  p.h().wait(30);
  EXPECT_EQ(p.scene(), "gameover");
}

}  // namespace
}  // namespace gu::test
