// Stage 12, stop and go: the button holds the three old women and lets them go again for
// 8 seconds; held when the countdown runs out clears the stage, walking is game over. Played
// through the real scene with taps on the button.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "play.h"
#include "session/script.h"
#include "session/session.h"
#include "stages/stage12/stage12.h"
#include "state/inisial.h"

namespace gu::test {
namespace {

using I = Inisial;
using stage12::Koronda_Btn;

// These are object names in the scene dump. The tests loop over them because one button press has
// to hold or free the three together.
const char* const kWomen[3] = {"bba", "bba02", "bba03"};

// The tests act through h and then read Inisial's static fields directly. That state is
// class-wide, so a check sees whatever the latest frame or the latest start() left there.
class Stage12 : public ::testing::Test {
 protected:
  void SetUp() override { start(); }
  void start() {
    // On a second start() the old Player is destroyed by this assignment, so the old h must not be
    // used afterwards. That is why h is fetched again straight away.
    player = std::make_unique<Player>(12, 700);
    h = player->session.get();
  }
  void pressButton() { h->tap(Target::tag("koronda")); }
  // Steps frame by frame until the countdown is at or below left. The two result flags also end
  // the loop, because the countdown may stop at a result and would then never reach the value
  // asked for.
  void runUntil(float left) {
    while (I::second > left && I::game_over != 1 && I::game_goal != 1) h->step();
  }
  Json object(const std::string& name) { return h->dump()["objects"][name]; }
  bool stopped(const char* woman) { return object(woman)["animator"]["stop_flg"]; }
  int played(const std::string& sound) {
    auto s = h->dump()["sounds"];
    return int(std::count(s.begin(), s.end(), sound));
  }
  std::unique_ptr<Player> player;
  Session* h = nullptr;
};

TEST_F(Stage12, HeldUntilTheEndClearsTheStageWithNothingToPay) {
  pressButton();
  for (const char* w : kWomen) EXPECT_TRUE(stopped(w)) << w;
  EXPECT_FALSE(object("daruma")["shown"]) << "the chant stops";
  EXPECT_EQ(object("koronda_btn")["sprite"], "sprites/stage12/btn_retry.svg");
  EXPECT_FALSE(h->engine().find("StageLogic")->component<Koronda_Btn>()->bgm_sound.isPlaying())
      << "the music pauses";
  // The pose is recorded while the women are held, so that any walking during the rest of the
  // countdown shows up as a different scale.
  auto pose = object("bba02")["scale"];
  runUntil(0.1f);
  EXPECT_EQ(I::game_goal, 1) << "cleared in the first frame with 0.1 s or less";
  EXPECT_EQ(I::game_over, 0);
  EXPECT_EQ(I::second, 0) << "the time left goes to zero";
  EXPECT_EQ(object("bba02")["scale"], pose) << "nobody moved while held";
  h->wait(1.05);
  EXPECT_TRUE(object("clear")["shown"]);
  EXPECT_EQ(I::all_money, 700) << "the reward is 0";
  EXPECT_EQ(h->store().get("Stage"), 13);
}

TEST_F(Stage12, EveryReleaseCostsEightSeconds) {
  // lost counts only the penalty for releases. The time that passes while tapping is added
  // separately below.
  struct Case {
    const char* why;
    int presses;
    float lost;
    bool stillHeld;
  };
  // Odd presses hold and even presses release, so four presses contain two releases and cost 2 x 8
  // = 16 seconds.
  const Case cases[] = {{"hold", 1, 0, true},
                        {"hold, release", 2, 8, false},
                        {"hold, release, hold", 3, 8, true},
                        {"hold, release, hold, release", 4, 16, false}};
  for (const Case& c : cases) {
    start();
    float before = I::second;
    for (int i = 0; i < c.presses; ++i) pressButton();
    // A tap lasts two frames of 1/60 s, and the countdown runs meanwhile. Four presses take 8 / 60
    // = 0.133 s, so the last case loses 16.133 s. The tolerance of 0.001 is far below one frame,
    // so a single extra frame would fail.
    float ran = c.presses * 2 / 60.0f;
    EXPECT_NEAR(before - I::second, c.lost + ran, 1e-3) << c.why;
    EXPECT_EQ(Koronda_Btn::koronda_flg, c.stillHeld ? 1 : 0) << c.why;
    EXPECT_EQ(object("daruma")["shown"], !c.stillHeld) << c.why;
    for (const char* w : kWomen) EXPECT_EQ(stopped(w), c.stillHeld) << c.why << ": " << w;
    EXPECT_EQ(object("koronda_btn")["sprite"],
              c.stillHeld ? "sprites/stage12/btn_retry.svg" : "sprites/stage12/btn_koronda.svg")
        << c.why;
    runUntil(0.1f);
    // The result flag is set before the scene changes, so the game needs some further frames
    // before the scene name can be checked.
    h->wait(0.25);
    EXPECT_EQ(I::game_goal, c.stillHeld ? 1 : 0) << c.why;
    EXPECT_EQ(h->engine().sceneName(), c.stillHeld ? "stage12" : "gameover") << c.why;
  }
}

TEST_F(Stage12, AFrameThatJumpsPastTheLastTenthIsGameOver) {
  pressButton();
  I::second = 0.15f;
  // One frame of 0.2 s takes 0.15 to -0.05, so no frame ever sees a value between zero and 0.1,
  // which is where the held clear happens.
  h->setDt(0.2f);
  h->step();
  EXPECT_EQ(I::game_over, 1);
  EXPECT_EQ(I::game_goal, 0) << "the clear needs a frame with a little time left";
  h->step();
  EXPECT_EQ(h->engine().sceneName(), "gameover");
}

TEST_F(Stage12, AReleaseWithEightSecondsOrLessLeftEndsTheGame) {
  pressButton();
  // The release takes 8 from about 7.5, which leaves roughly -0.5 and ends the game at once.
  I::second = 7.5f;
  pressButton();
  EXPECT_EQ(I::game_over, 1);
  h->step();
  EXPECT_EQ(h->engine().sceneName(), "gameover");
}

TEST_F(Stage12, TheWomenWalkThePoseTableTogetherAndStandStillWhileHeld) {
  // The percentages are shares of a 30-second countdown: 15.1 / 30 is just over 50 %. The loop
  // stops on the first frame at or below the given value.
  runUntil(15.1f);  // 50 %
  for (const char* w : kWomen) {
    auto o = object(w);
    EXPECT_FLOAT_EQ(o["scale"][0].get<float>(), 1.09f) << w;
    EXPECT_FLOAT_EQ(o["position"][1].get<float>(), 0.21f) << w;
  }
  pressButton();
  runUntil(12.1f);  // 40 %, held
  EXPECT_FLOAT_EQ(object("bba03")["scale"][0].get<float>(), 1.09f) << "held: no pose";
  pressButton();  // 8 s off: 13 %, between the windows
  EXPECT_FLOAT_EQ(object("bba03")["scale"][0].get<float>(), 1.09f);
  // 3.25 / 30 is just under 11 %, which is inside the next pose window. The scale therefore jumps
  // from 1.09 to 1.56 without passing through the poses skipped during the hold.
  runUntil(3.25f);
  EXPECT_FLOAT_EQ(object("bba03")["scale"][0].get<float>(), 1.56f) << "walking again at 10 %";
}

TEST_F(Stage12, AfterTheClearTheButtonNoLongerWorks) {
  pressButton();
  runUntil(0.1f);
  ASSERT_EQ(I::game_goal, 1);
  pressButton();  // a release now would take the reward's time below zero
  h->wait(1.1);
  EXPECT_EQ(Koronda_Btn::koronda_flg, 1);
  EXPECT_EQ(I::second, 0);
  EXPECT_EQ(I::all_money, 700) << "no negative reward";
}

TEST_F(Stage12, ComingBackAfterLeavingWhileHeldStartsWithThemWalking) {
  pressButton();
  h->tap(Target::name("Home_Btn"));
  h->tap(Target::name("QuitYes_Btn"));
  h->step();
  ASSERT_EQ(h->engine().sceneName(), "title");
  EXPECT_EQ(h->dump()["statics"]["Koronda_Btn"]["koronda_flg"], 1) << "class-wide, kept";
  std::ostringstream out;
  // The script sets the flag to 1 again before it enters the stage, so the 0 checked below can
  // only come from entering. It dumps once, so the output parses as a single JSON document.
  runScript(*h, "set Koronda_Btn.koronda_flg 1\nscene stage12\nwait 6\ndump\n", out);
  Json d = Json::parse(out.str());
  EXPECT_EQ(d["statics"]["Koronda_Btn"]["koronda_flg"], 0) << "every visit starts walking";
  EXPECT_FLOAT_EQ(d["objects"]["bba"]["scale"][0].get<float>(), 0.84f) << "they came nearer";
  float before = I::second;
  pressButton();
  EXPECT_EQ(Koronda_Btn::koronda_flg, 1) << "the first tap holds them, as the button shows";
  // Only the two frames of the tap are lost, 0.033 s. If the flag had still been 1, this tap would
  // have been a release and cost 8 seconds.
  EXPECT_NEAR(before - I::second, 2 / 60.0f, 1e-3) << "and costs nothing";
}

TEST(Walkthrough12, HoldThemUntilTheEndThenOnToStageThirteen) {
  Player player(12, 300);
  Session& h = player.h();
  h.wait(4);
  h.tap(Target::tag("koronda"));
  // 4 + 27 seconds outlast the 30-second countdown by about one second, which is enough for the
  // clear panel to appear and the progress to be stored.
  h.wait(27);
  EXPECT_TRUE(h.dump()["objects"]["clear"]["shown"]);
  EXPECT_EQ(h.store().get("Stage"), 13);
  EXPECT_EQ(h.store().get("Money"), 300);
  h.tap(Target::name("next_btn"));
  h.step();
  EXPECT_EQ(h.engine().sceneName(), "stage13");
}

}  // namespace
}  // namespace gu::test
