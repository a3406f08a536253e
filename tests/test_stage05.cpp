// Stage 5, rapid tapping: 80 taps on the loose manhole cover, and the 80th decides. Played
// through the real scene with taps on the tagged cover.
#include <gtest/gtest.h>

#include <algorithm>

#include "play.h"
#include "session/session.h"
#include "stages/stage05/stage05.h"
#include "state/inisial.h"

namespace gu::test {
namespace {

using I = Inisial;
using stage05::Bba05_Run;

// The cover's sprite once the 80th tap has missed her. A fall hides the cover instead, so this
// path also tells a miss from a win.
const char* const kSpentCover = "sprites/stage05/manhole_down.svg";

// Fixture for stage 5 with 1000 coins at the start. The tests drive the scene with taps and
// frames, then compare the class-wide game state (I::second, Bba05_Run::hit_area) with the
// session's dump. Because that state is static, it must be read before the next start() or scene
// change overwrites it.
class Stage5 : public ::testing::Test {
 protected:
  void SetUp() override { start(); }
  void start() {
    player = std::make_unique<Player>(5, 1000);
    h = player->session.get();
  }
  void tapCover(int times = 1) {
    for (int i = 0; i < times; ++i) h->tap(Target::tag("hall"));
  }
  // Runs until the time left is at most `left` (the countdown running).
  void runUntil(float left) {
    while (I::second > left && I::game_over != 1) h->step();
  }
  Json object(const char* name) { return h->dump()["objects"][name]; }
  // Reads the counter as the player sees it, hundreds first. The digit is the fifth character from
  // the end of the sprite path, so "sprites/digits/7.svg" gives "7". This needs one-character file
  // names and a four-character extension.
  std::string counter() {
    std::string shown;
    for (const char* d : {"obj_renda100", "obj_renda10", "obj_renda1"}) {
      std::string path = object(d)["sprite"];
      shown += path.substr(path.size() - 5, 1);
    }
    return shown;
  }
  // Counts exact matches in the dump's sound list. The list is copied into s first, because begin
  // and end must come from the same object and a second dump() would build another.
  int played(const std::string& sound) {
    auto s = h->dump()["sounds"];
    return int(std::count(s.begin(), s.end(), sound));
  }
  // Owns the session. h is borrowed from it, so start() has to set both, and pointers taken from
  // the old scene are dead afterwards.
  std::unique_ptr<Player> player;
  Session* h = nullptr;
};

TEST_F(Stage5, TheEightiethTapDecidesByWhereSheIs) {
  struct Case {
    const char* why;
    float left;  // time left at the 80th tap
    bool falls;
  };
  // The rows sit in pairs on both sides of each edge: 18.4 and 18.1 around the start of the
  // window, 12.4 and 12.1 around its end. Moving a step time by a few tenths of a second breaks
  // one of them.
  const Case cases[] = {
      {"25 s left: she is still at the back", 25.0f, false},
      {"18.4 s left: the 60 % window has not begun", 18.4f, false},
      {"18.1 s left: the first 60 % step put her over the manhole", 18.1f, true},
      {"15 s left: right over it", 15.0f, true},
      {"12.4 s left: still over it until the 40 % step", 12.4f, true},
      {"12.1 s left: the 40 % step took her past it", 12.1f, false},
      {"11 s left: past it", 11.0f, false},
  };
  for (const Case& c : cases) {
    start();
    tapCover(79);
    // The 79 taps have used up about 2.6 s by now, so the largest row, 25 s, can still be reached.
    // Stopping one frame early makes up for time that passes during the deciding tap.
    runUntil(c.left + 1.0f / 60);
    tapCover();
    // Taken straight after the tap, because a fall stops the countdown here. The reward cuts off
    // the fraction: 14.98 s would pay 1400.
    float frozen = I::second;
    EXPECT_EQ(Bba05_Run::hit_area, c.falls ? 1 : 0) << c.why;
    EXPECT_EQ(object("bba")["animator"]["down_flg"], c.falls) << c.why;
    EXPECT_EQ(I::game_goal, c.falls ? 1 : 0) << c.why;
    EXPECT_EQ(object("hall")["shown"], !c.falls) << c.why << ": the cover gives way only on a fall";
    EXPECT_EQ(played("fall"), c.falls ? 1 : 0) << c.why;
    if (c.falls) {
      EXPECT_EQ(I::time_stop, 1) << c.why;
      EXPECT_EQ(I::item01_interval, 1) << c.why;
      // 1.05 s is past the clear panel's one-second delay but still inside the 1.5 s interval. The
      // further 0.5 s below then crosses the end of that interval.
      h->wait(1.0 + 0.05);
      EXPECT_TRUE(object("clear")["shown"]) << c.why;
      EXPECT_EQ(I::all_money, 1000 + int(frozen) * 100) << c.why << ": the time left at the tap";
      h->wait(0.5);
      EXPECT_EQ(I::item01_interval, 0) << c.why << ": freed 1.5 s after the fall";
    } else {
      EXPECT_EQ(object("hall")["sprite"], kSpentCover) << c.why;
      EXPECT_EQ(I::time_stop, 0) << c.why << ": the countdown keeps running";
    }
  }
}

TEST_F(Stage5, AfterAMissTheCountGoesOnBelowZeroAndOnlyTheCountdownEndsTheStage) {
  tapCover(80);
  ASSERT_EQ(object("hall")["sprite"], kSpentCover);
  runUntil(15);  // the middle stretch: too late now
  tapCover(5);
  // The count starts at 80, so 85 taps leave -5. The deciding tap is the one that reaches zero,
  // and later taps move further away from it.
  EXPECT_EQ(h->engine().find("StageLogic")->component<stage05::Renda>()->renda_num, -5);
  EXPECT_EQ(counter(), "000") << "negative digits show zeros";
  EXPECT_EQ(I::game_goal, 0) << "no second chance";
  EXPECT_EQ(object("bba")["animator"]["down_flg"], false);
  h->wait(15.2);
  EXPECT_EQ(h->engine().sceneName(), "gameover");
}

TEST_F(Stage5, TheCounterAppearsAtTheFirstTapWhichAloneTicks) {
  EXPECT_FALSE(object("obj_renda")["shown"]);
  EXPECT_FALSE(object("obj_renda1")["shown"]);
  h->tap(Target::name("backdrop"));
  EXPECT_FALSE(object("obj_renda")["shown"]) << "a tap beside the cover does not count";
  tapCover();
  EXPECT_TRUE(object("obj_renda")["shown"]);
  EXPECT_TRUE(object("obj_renda100")["shown"]);
  EXPECT_EQ(counter(), "079");
  tapCover(10);
  EXPECT_EQ(counter(), "069");
  EXPECT_EQ(played("tick"), 1) << "only the first tap makes a sound";
}

TEST_F(Stage5, ThePopupLockStopsTapsAndTheCountdownPauseStopsHerAndTheHitArea) {
  tapCover(3);
  runUntil(18.5f);
  I::popup_lock = 1;
  I::time_stop = 1;
  GameObject* bba = h->engine().find("bba");
  float y = bba->position().y;
  // Written directly so that no frame runs between 18.5 s and the window. If hit_area turned 1
  // now, it could be only because the pause was ignored.
  I::second = 18.1f;  // the 60 % window, but paused
  tapCover(4);
  h->wait(1);
  EXPECT_EQ(counter(), "077") << "taps under the lock are not counted";
  EXPECT_EQ(Bba05_Run::hit_area, 0);
  EXPECT_FLOAT_EQ(bba->position().y, y) << "no approach step while paused";
  I::popup_lock = 0;
  I::time_stop = 0;
  h->step();
  EXPECT_EQ(Bba05_Run::hit_area, 1) << "the first running frame of the window";
}

TEST_F(Stage5, TheHitAreaIsClassWideAndKeptOnTheNextVisitUntilHerFirstStep) {
  // No tap is needed to set hit_area: her walk alone does it, and 15 s lies well inside the
  // window.
  runUntil(15);
  ASSERT_EQ(Bba05_Run::hit_area, 1);
  h->tap(Target::name("Home_Btn"));
  h->tap(Target::name("QuitYes_Btn"));
  h->step();
  ASSERT_EQ(h->engine().sceneName(), "title");
  h->scene("stage05");
  // These two times bracket her first step. At 27.35 s the 1 from the last visit is still there,
  // and by 27.2 s the step has written 0.
  runUntil(27.35f);
  EXPECT_EQ(Bba05_Run::hit_area, 1) << "nothing writes it before the 90 % window";
  runUntil(27.2f);
  EXPECT_EQ(Bba05_Run::hit_area, 0);
  EXPECT_EQ(h->dump()["statics"]["Bba05_Run"]["hit_area"], 0) << "shown in dumps";
}

TEST_F(Stage5, TheFallLogsWhileItsIntervalRuns) {
  tapCover(79);
  runUntil(15);
  tapCover();
  // Two seconds run past the 1.5 s interval, so a log that failed to stop would give more than the
  // expected count.
  h->wait(2);
  auto log = h->dump()["log"];
  int lines = int(std::count(log.begin(), log.end(), "lalalalala"));
  // A line every frame up to the one that reaches 1.5 s: ninety steps of 1/60 s add up to just
  // under 1.5 in floats, so the ninety-first ends it.
  EXPECT_EQ(lines, 91) << "one line per frame for 1.5 s";
}

TEST(Walkthrough5, WonWithEightyTapsOverTheManholeThenOnToStageSix) {
  Player player(5, 500);
  Session& h = player.h();
  // Start tapping so that the 80th tap lands while she walks over the cover.
  while (I::second > 16.0f) h.step();
  // A tap takes two frames, so 80 of them last about 2.7 s. Starting at 16 s, the last one lands
  // near 13.3 s, between the window's edges at about 18 and 12 s.
  for (int i = 0; i < 80; ++i) h.tap(Target::tag("hall"));
  EXPECT_EQ(I::game_goal, 1);
  float left = I::second;
  h.wait(1.1);
  EXPECT_EQ(h.store().get("Stage"), 6);
  EXPECT_EQ(h.store().get("Money"), 500 + int(left) * 100);
  h.tap(Target::name("next_btn"));
  h.step();
  EXPECT_EQ(h.engine().sceneName(), "stage06");
}

TEST(Walkthrough5, LostWhenTheTapsRunOutBeforeSheReachesTheManhole) {
  Player player(5, 0);
  Session& h = player.h();
  // Tapping from the first frame spends the count with about 27 s left, long before she reaches
  // the cover. The 30 s wait then outlasts the countdown.
  for (int i = 0; i < 80; ++i) h.tap(Target::tag("hall"));
  EXPECT_EQ(h.dump()["objects"]["hall"]["sprite"], kSpentCover);
  h.wait(30);
  EXPECT_EQ(h.engine().sceneName(), "gameover");
  EXPECT_EQ(h.store().get("Stage"), 5) << "saved at the time-out";
}

}  // namespace
}  // namespace gu::test
