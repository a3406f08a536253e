// Stage 13, the eye test: tap the direction the ring's gap points to. Nine right answers clear
// the stage, the third wrong one ends the game. Played through the real scene with taps on the
// direction buttons; the right direction is read from the ring's rotation, as a player sees it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "play.h"
#include "session/session.h"
#include "stages/stage13/stage13.h"
#include "state/inisial.h"

namespace gu::test {
namespace {

using I = Inisial;

// The position in this array is also the index into the seen counters of the direction test below.
const char* const kTags[4] = {"ue", "migi", "shita", "hidari"};

// The button a player would press for the ring as the dump shows it.
std::string gapDirection(Session& h) {
  float angle = h.dump()["objects"]["maru"]["rotation"][2];
  struct Way {
    float angle;
    const char* tag;
  };
  // The ring's resting angles are not exact quarter turns, for example 3 and -88. With a tolerance
  // of half a degree, an angle of 0 matches nothing and is reported as a failure.
  const Way ways[] = {{90, "ue"}, {3, "migi"}, {-88, "shita"}, {-180, "hidari"}};
  for (const Way& w : ways)
    if (std::fabs(angle - w.angle) < 0.5f) return w.tag;
  // ADD_FAILURE marks the test as failed but does not leave the function, so a usable tag still
  // has to be returned.
  ADD_FAILURE() << "the ring is turned to " << angle << " degrees, not one of the four";
  return "ue";
}

// The result differs from the argument for each of the four tags: "ue" gives "migi", and the other
// three give "ue".
std::string otherThan(const std::string& tag) {
  return tag == "ue" ? "migi" : "ue";
}

class Stage13 : public ::testing::Test {
 protected:
  void SetUp() override { start(); }
  // The fixed default seed keeps the order of directions the same from run to run, which the test
  // that expects each direction to come up depends on.
  void start(uint64_t seed = 13) {
    player = std::make_unique<Player>(13, 2000, seed);
    h = player->session.get();
  }
  // Answers right or wrong and waits out the verdict's pause.
  void answer(bool right) {
    // The direction must be read before the tap, because the ring is hidden while the verdict
    // shows and a new question follows it.
    std::string gap = gapDirection(*h);
    h->tap(Target::tag(right ? gap : otherThan(gap)));
    // The pause lasts about a second, so when this returns the next question is up, or the result
    // of the last answer has taken effect.
    h->wait(1.05);
  }
  Json object(const std::string& name) { return h->dump()["objects"][name]; }
  float ringScale() { return object("maru")["scale"][0]; }
  std::string panel() { return object("maru_back")["sprite"]; }
  std::unique_ptr<Player> player;
  Session* h = nullptr;
};

TEST_F(Stage13, NineRightAnswersShrinkTheRingAndClearTheStage) {
  // There are eight sizes for nine answers because the ninth clears the stage instead of shrinking
  // the ring. The first step is 0.1, from 1.7 to 1.6, and the later ones are 0.2.
  const float sizes[] = {1.6f, 1.4f, 1.2f, 1.0f, 0.8f, 0.6f, 0.4f, 0.2f};
  EXPECT_FLOAT_EQ(ringScale(), 1.7f) << "the scene's own first size";
  for (int i = 0; i < 8; ++i) {
    answer(true);
    EXPECT_FLOAT_EQ(ringScale(), sizes[i]) << "after right answer " << i + 1;
    EXPECT_TRUE(object("maru")["shown"]) << "after right answer " << i + 1;
    EXPECT_EQ(panel(), "sprites/stage13/back_shiro.svg");
  }
  EXPECT_EQ(I::game_goal, 0);
  answer(true);
  EXPECT_EQ(I::game_goal, 1) << "the ninth right answer clears";
  EXPECT_EQ(panel(), "sprites/stage13/back_15.svg");
  EXPECT_FALSE(object("maru")["shown"]);
  auto log = h->dump()["log"];
  std::vector<std::string> lines;
  // rfind with position 0 can only match at the start of the line, so this picks out the lines
  // that begin with the right-answer text. The number after it is the next question, hence 2 after
  // the first answer and 10 after the ninth.
  for (auto& l : log)
    if (l.get<std::string>().rfind("正解！", 0) == 0) lines.push_back(l);
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines.front(), "正解！2");
  EXPECT_EQ(lines.back(), "正解！10");
  h->wait(1.05);
  EXPECT_TRUE(object("clear")["shown"]);
  EXPECT_EQ(h->store().get("Stage"), 14);
}

TEST_F(Stage13, TwoWrongAnswersAmongTheNineDoNotStopTheClear) {
  // Nine right and two wrong answers, with the wrong ones second and sixth. That is one short of
  // the three that end the game.
  const bool pattern[] = {true, false, true, true, true, false, true, true, true, true, true};
  for (bool right : pattern) {
    float before = ringScale();
    answer(right);
    if (!right) {
      EXPECT_FLOAT_EQ(ringScale(), before) << "a wrong answer keeps the size";
    }
  }
  EXPECT_FLOAT_EQ(ringScale(), 0.2f);
  EXPECT_EQ(I::game_goal, 1);
  EXPECT_EQ(h->engine().sceneName(), "stage13");
}

TEST_F(Stage13, TheThirdWrongAnswerEndsTheGameASecondLater) {
  answer(true);
  answer(true);
  answer(false);
  answer(false);
  std::string gap = gapDirection(*h);
  // The third wrong answer is tapped directly instead of through answer(), so that the pause can
  // be checked on both sides of its end: still playing after 0.9 s, over after 1.05 s.
  h->tap(Target::tag(otherThan(gap)));
  EXPECT_EQ(panel(), "sprites/stage13/back_01.svg");
  h->wait(0.9);
  EXPECT_EQ(h->engine().sceneName(), "stage13");
  EXPECT_EQ(I::game_over, 0);
  h->wait(0.15);
  EXPECT_EQ(I::game_over, 1);
  // With more than 15 seconds left, the game over can't have come from the countdown.
  EXPECT_GT(I::second, 15) << "plenty of time was left";
  h->step();
  EXPECT_EQ(h->engine().sceneName(), "gameover");
  EXPECT_EQ(h->store().all().count("Stage"), 0u) << "the eye test saves nothing itself";
}

TEST_F(Stage13, ATapDuringThePauseIsIgnored) {
  std::string gap = gapDirection(*h);
  h->tap(Target::tag(gap));
  EXPECT_EQ(panel(), "sprites/stage13/back_ok.svg");
  EXPECT_FALSE(object("maru")["shown"]) << "the ring hides while the verdict shows";
  EXPECT_EQ(object(gap)["sprite"], "sprites/stage13/btn_" + gap + "02.svg");
  h->wait(0.5);
  h->tap(Target::tag(otherThan(gap)));
  EXPECT_EQ(panel(), "sprites/stage13/back_ok.svg") << "still the first verdict";
  // The two waits of 0.5 s and the frames of the tap between them add up to slightly more than the
  // one-second pause, so the panel is blank again.
  h->wait(0.5);
  EXPECT_EQ(panel(), "sprites/stage13/back_shiro.svg");
  EXPECT_EQ(object(gap)["sprite"], "sprites/stage13/btn_" + gap + ".svg") << "back at rest";
  auto* test = h->engine().find("StageLogic")->component<stage13::Muki_Touch>();
  // The ignored tap was a wrong direction, so counting it would have made ng_cnt 1. question_no
  // starts at 1 and stands at 2 after the single right answer.
  EXPECT_EQ(test->ng_cnt, 0);
  EXPECT_EQ(test->question_no, 2);
}

TEST_F(Stage13, AfterTheClearFurtherTapsNoLongerCount) {
  for (int i = 0; i < 9; ++i) answer(true);
  ASSERT_EQ(I::game_goal, 1);
  // The wait after each pair spreads the taps over more than three seconds, so they can't all be
  // swallowed by a single verdict pause.
  for (int i = 0; i < 3; ++i) {
    h->tap(Target::tag("ue"));
    h->tap(Target::tag("migi"));
    h->wait(1.05);
  }
  EXPECT_EQ(h->engine().sceneName(), "stage13") << "a winner is not sent to the game-over scene";
  EXPECT_EQ(panel(), "sprites/stage13/back_15.svg");
  EXPECT_TRUE(object("next_btn")["shown"]);
}

TEST_F(Stage13, TheRingPointsEveryWayAndTheWomenWalk) {
  int seen[4] = {0, 0, 0, 0};
  GameObject* bba = h->engine().find("bba02");
  float scale = bba->localScale().x;
  for (int i = 0; i < 9; ++i) {
    std::string gap = gapDirection(*h);
    // The distance of the tag from the start of kTags is its counter's index. gapDirection returns
    // one of those four tags even when it reports a failure, so the index stays within 0 to 3.
    seen[std::find(kTags, kTags + 4, gap) - kTags]++;
    answer(true);
  }
  for (int d = 0; d < 4; ++d) EXPECT_GT(seen[d], 0) << kTags[d] << " never came up";
  EXPECT_GT(bba->localScale().x, scale) << "the friends come nearer too";
}

TEST(Walkthrough13, NineRightAnswersReadFromTheRingWin) {
  Player player(13, 100);
  Session& h = player.h();
  for (int i = 0; i < 9; ++i) {
    h.tap(Target::tag(gapDirection(h)));
    h.wait(1.05);
  }
  EXPECT_EQ(I::game_goal, 1);
  // The time is read once the stage is cleared and before the reward is paid. The reward is 100
  // coins for each whole second: 20.2 s left would give 100 + 20 x 100 = 2100.
  float left = I::second;
  h.wait(1.05);
  EXPECT_TRUE(h.dump()["objects"]["clear"]["shown"]);
  EXPECT_EQ(I::all_money, 100 + int(left) * 100);
  h.tap(Target::name("next_btn"));
  h.step();
  EXPECT_EQ(h.engine().sceneName(), "stage14");
}

TEST(Walkthrough13, ThreeWrongAnswersLose) {
  Player player(13, 0);
  Session& h = player.h();
  for (int i = 0; i < 3; ++i) {
    h.tap(Target::tag(otherThan(gapDirection(h))));
    h.wait(1.05);
  }
  // The last wait lets the game-over flag be set, and this extra frame lets the scene change
  // follow.
  h.step();
  EXPECT_EQ(h.engine().sceneName(), "gameover");
}

}  // namespace
}  // namespace gu::test
