// Stage 20, swatting the UFO, played through its real scene: the swatter and the hit counter,
// the UFO's jumps, the goal that leads to the ending, and walkthroughs won and lost by real
// input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "play.h"
#include "session/session.h"
#include "stages/stage20/stage20.h"
#include "state/inisial.h"

namespace gu::test {
namespace {

using I = Inisial;

// Starts every test in stage 20's real scene with 1500 coins and the UFO's jumps held off. The
// player owns the session, so h and swatter_ are borrowed pointers that last no longer than that
// player. Tests send presses through h and read the results from the swatter's and the UFO's own
// components.
class Stage20 : public ::testing::Test {
 protected:
  void SetUp() override { start(); }
  void start() {
    player = std::make_unique<Player>(20, 1500);
    h = player->session.get();
    // Jumps come once this timer has counted up to 0.5 s, so from -1000 none falls due within a
    // test. Setting it to 0 lets them start.
    ufoRun().second = -1000;                   // the UFO holds still unless a test makes it jump
    swatter_ = h->engine().find("haetataki");  // kept: it hides when the doors close
  }
  // find() passes over hidden objects, so null here means hidden or absent.
  bool shown(const char* name) { return h->engine().find(name) != nullptr; }
  GameObject& swatter() { return *swatter_; }
  Attach_Ufo& swat() { return *swatter().component<Attach_Ufo>(); }
  Ufo_Run& ufoRun() { return *h->engine().find("StageLogic")->component<Ufo_Run>(); }
  GameObject& ufoBba() { return *h->engine().find("ufo_bba"); }
  // Joins the hundreds, tens and ones digits from left to right, so four hits left reads "004".
  std::string counter() {
    std::string out;
    // Read from the swatter's own references: the counter hides when the doors close.
    for (GameObject* d : {swat().obj_renda100, swat().obj_renda10, swat().obj_renda1}) {
      const std::string& path = d->sprite()->image().path;
      out += path.substr(path.size() - 5, 1);  // "sprites/digits/5.svg" -> "5"
    }
    return out;
  }
  int played(const std::string& clip) {
    auto list = h->engine().audio().played();
    return int(std::count(list.begin(), list.end(), clip));
  }
  // A press away from the UFO (it stands in the middle of the view unless moved).
  Target away() { return Target::world(-1.5f, -2.2f); }
  std::unique_ptr<Player> player;
  Session* h = nullptr;
  GameObject* swatter_ = nullptr;
};

TEST_F(Stage20, TheCounterShowsFiveAtTheFirstPressAnywhere) {
  EXPECT_FALSE(shown("renda"));
  EXPECT_FALSE(shown("renda1"));
  h->tap(away());
  ASSERT_TRUE(shown("renda"));
  EXPECT_EQ(counter(), "005");
  EXPECT_EQ(played("sounds/stage20_counter.json"), 1);
  EXPECT_NEAR(swatter().position().x, -1.5f, 0.01f) << "the swatter jumps to the press";
  // 0.6 s outlasts the swatter's 0.5 s on view; x = 100 is its parking place outside the view.
  h->wait(0.6);
  EXPECT_EQ(swatter().position().x, 100.0f) << "and is parked again after 0.5 s";
  h->tap(away());
  EXPECT_EQ(played("sounds/stage20_counter.json"), 1) << "the counter shows once";
}

TEST_F(Stage20, AFirstPressOnTheUfoShowsFiveThenCountsTheHit) {
  // Press and release are sent apart so that the counter can be read in between: it still shows
  // 005 although the press landed on the UFO.
  h->press(Target::name("ufo"));
  EXPECT_EQ(counter(), "005") << "drawn when the counter appears";
  h->release();
  EXPECT_EQ(counter(), "004") << "the hit follows in the next frame";
  EXPECT_EQ(swat().hit_num, 4);
  EXPECT_EQ(swatter().sprite()->image().path, "sprites/stage20/swatter_hit.svg");
  EXPECT_EQ(played("sounds/stage20_swat.json"), 1);
  h->wait(0.6);
  EXPECT_EQ(swatter().sprite()->image().path, "sprites/stage20/swatter.svg") << "back at rest";
}

TEST_F(Stage20, APressOnTheUfoWhileTheSwatterIsOutHitsAndTheFirstPressStillTimesIt) {
  h->tap(away());
  h->wait(0.2);
  h->tap(Target::name("ufo"));
  EXPECT_EQ(swat().hit_num, 4) << "the swatter moved onto the UFO";
  // Both waits and the frames of the two taps add up to 0.47 s. Two more frames reach 0.5 s, when
  // the second press is not yet 0.3 s old, so parking at that point shows that the second press
  // did not restart the timer.
  h->wait(0.2);
  EXPECT_NE(swatter().position().x, 100.0f) << "0.47 s after the first press it is still out";
  h->step(2);
  EXPECT_EQ(swatter().position().x, 100.0f) << "parked 0.5 s after the first press, not the second";
}

TEST_F(Stage20, AUfoJumpingOntoASwatterThatIsOutCountsAsAHit) {
  h->tap(away());
  Vec3 at = swatter().position();
  // No second press follows, so the hit can only come from the UFO arriving on the swatter.
  ufoBba().setPosition({at.x, at.y, 0});  // where its next jump lands
  h->step();
  EXPECT_EQ(swat().hit_num, 4);
}

TEST_F(Stage20, TheUfoJumpsEveryHalfSecondWithinItsBoxAndSizes) {
  ufoRun().second = 0;
  Vec3 start = ufoBba().position();
  // Stopping 0.05 s short of the first jump puts each later 0.5 s wait around a single jump, so
  // the checks below see every landing once.
  h->wait(0.45);
  EXPECT_EQ(ufoBba().position().x, start.x) << "no jump before 0.5 s";
  for (int jump = 0; jump < 40; ++jump) {
    Vec3 before = ufoBba().position();
    h->wait(0.5);
    Vec3 p = ufoBba().position();
    EXPECT_NE(p.x, before.x) << "jump " << jump;
    EXPECT_LE(std::fabs(p.x), 1.8f) << "jump " << jump;
    EXPECT_LE(std::fabs(p.y), 2.7f) << "jump " << jump;
    float s = ufoBba().localScale().x;
    EXPECT_GE(s, 0.1f) << "jump " << jump;
    EXPECT_LE(s, 0.3f) << "jump " << jump;
    EXPECT_EQ(ufoBba().localScale().y, s) << "jump " << jump;
  }
}

TEST_F(Stage20, TheFifthHitBringsTheUfoDownAndTheEndingFollows) {
  // Stands for four earlier hits, so that a single tap brings the count to 0.
  swat().hit_num = 1;
  float left = I::second;
  h->tap(Target::name("ufo"));
  EXPECT_EQ(I::game_goal, 1);
  EXPECT_FALSE(swat().bgm_sound.isPlaying()) << "the music stops";
  EXPECT_FALSE(shown("ufo"));
  EXPECT_TRUE(shown("ufo_bba")) << "the jumping object stays";
  EXPECT_EQ(counter(), "000");
  Vec3 p = ufoBba().position();
  // Lets the jumps start, which the fixture had held off. p is read first, so a change of x proves
  // a jump after the goal.
  ufoRun().second = 0;
  h->wait(1.0);
  EXPECT_NE(ufoBba().position().x, p.x) << "the jumps go on after the goal";
  EXPECT_NEAR(I::second, left, 0.05f) << "the countdown stopped";
  EXPECT_FALSE(shown("clear")) << "no clear screen on the last floor";
  // With the 1.0 s above this makes 2.9 s after the goal, just short of the 3 s delay; the next
  // 0.2 s crosses it.
  h->wait(1.9);
  EXPECT_EQ(h->engine().sceneName(), "stage20");
  h->wait(0.2);
  EXPECT_EQ(h->engine().sceneName(), "ending");
  EXPECT_EQ(I::all_money, 1500) << "no reward";
  EXPECT_EQ(h->store().get("Stage"), 0) << "nothing saved";
}

TEST_F(Stage20, TheSwatterAnswersEveryPressWhateverTheLocks) {
  I::popup_lock = 1;
  I::time_stop = 1;
  h->tap(Target::name("ufo"));
  EXPECT_EQ(swat().hit_num, 4);
}

TEST_F(Stage20, ATimeOutShowsTheUfoGameOverPicture) {
  h->tap(Target::name("ufo"));
  h->wait(30.1);
  ASSERT_EQ(h->engine().sceneName(), "gameover");
  EXPECT_EQ(h->dump()["objects"]["BackGround"]["sprite"], "sprites/gameover/ufo.svg");
}

TEST(Walkthrough20, WonByFiveSwatsOnTheUfoAndTheEndingReached) {
  // The player is used without the fixture, so the UFO jumps from the start and each tap has to
  // find it at its current place.
  Player player(20, 1500);
  Session& h = player.h();
  Attach_Ufo& swat = *h.engine().find("haetataki")->component<Attach_Ufo>();
  int presses = 0;
  while (swat.hit_num > 0 && presses < 60) {
    h.tap(Target::name("ufo"));  // wherever it is drawn right now
    ++presses;
    h.wait(0.55);  // let the swatter come back, so the next press can enter the UFO again
  }
  ASSERT_LE(swat.hit_num, 0) << "after " << presses << " presses";
  EXPECT_EQ(I::game_goal, 1);
  h.wait(3.1);
  ASSERT_EQ(h.engine().sceneName(), "ending");
  // The ending plays out; its button then takes the player back to the title.
  for (int second = 0; second < 120 && !h.engine().find("Menu_Btn"); ++second) h.wait(1.0);
  ASSERT_TRUE(h.engine().find("Menu_Btn")) << "the ending offers its way back";
  h.tap(Target::name("Menu_Btn"));
  h.step();
  EXPECT_EQ(h.engine().sceneName(), "title");
}

TEST(Walkthrough20, LostByTimeOutWithTheUfoStillFlying) {
  Player player(20, 1500);
  Session& h = player.h();
  for (int i = 0; i < 3; ++i) {
    h.tap(Target::world(1.7f, 2.6f));
    h.wait(2.0);
  }
  // The three rounds above already took 6 s, so 30 s more is bound to pass the end of the
  // countdown.
  h.wait(30);
  ASSERT_EQ(h.engine().sceneName(), "gameover");
  EXPECT_EQ(h.dump()["objects"]["BackGround"]["sprite"], "sprites/gameover/ufo.svg");
  h.tap(Target::name("Retry_Btn"));
  h.step();
  EXPECT_EQ(h.engine().sceneName(), "stage20");
}

}  // namespace
}  // namespace gu::test
