// Stage 7, the quiz: a right answer pleases her and costs 5 seconds, a wrong one drops a basin
// on her and clears the stage. Played through the real scene with taps on the answer buttons.
#include <gtest/gtest.h>

#include <algorithm>

#include "play.h"
#include "session/session.h"
#include "stages/stage07/stage07.h"
#include "state/inisial.h"

namespace gu::test {
namespace {

using I = Inisial;
using stage07::Answer07_Put;

// The answer that is right for each question (button 1..3).
const int kRightButton[4] = {0, 2, 3, 1};

// Fixture for stage 7. Questions and buttons count from 1, so entry 0 of kRightButton is a filler.
// The current question is read from the static Answer07_Put::question_no, which the scene moves on
// after a right answer.
class Stage7 : public ::testing::Test {
 protected:
  void SetUp() override { start(); }
  void start() {
    player = std::make_unique<Player>(7, 1000);
    h = player->session.get();
  }
  // One press runs two frames, which is why the time checks below add 2/60 s for it.
  void press(int button) { h->tap(Target::tag("answer0" + std::to_string(button))); }
  // Answers questions right until `question` is on show (the buttons free again).
  void reach(int question) {
    // Each round costs about 8.1 s: 5 s of penalty, 3.05 s of waiting for the buttons and the tap
    // itself. reach(3) therefore uses about 16 s and reach(4) about 24 s of the 30. Ask for 4 at
    // most, since kRightButton has no entry for question 4.
    while (Answer07_Put::question_no < question) {
      press(kRightButton[Answer07_Put::question_no]);
      h->wait(3.05);
    }
  }
  Json object(const std::string& name) { return h->dump()["objects"][name]; }
  bool barShown(int n) { return object("question0" + std::to_string(n) + "_bar")["shown"]; }
  int played(const std::string& sound) {
    auto s = h->dump()["sounds"];
    return int(std::count(s.begin(), s.end(), sound));
  }
  std::unique_ptr<Player> player;
  Session* h = nullptr;
};

TEST_F(Stage7, EachAnswerOnEachQuestion) {
  const char* letters = "ABC";
  for (int question = 1; question <= 3; ++question) {
    for (int button = 1; button <= 3; ++button) {
      start();
      reach(question);
      std::string why =
          std::string("question ") + char('0' + question) + ", answer " + letters[button - 1];
      bool right = button == kRightButton[question];
      ASSERT_TRUE(barShown(question)) << why;
      float before = I::second;
      press(button);
      std::string btn = "answer0" + std::to_string(button) + "_btn";
      // Buttons 1 to 3 map to the letters a to c, so button 2 gives "sprites/stage07/answer_b".
      // The "_sel" ending is added while the button shows as pressed.
      std::string pressed = std::string("sprites/stage07/answer_") + char('a' + button - 1);
      EXPECT_EQ(object(btn)["sprite"], pressed + "_sel.svg") << why;
      EXPECT_FALSE(barShown(1) || barShown(2) || barShown(3)) << why << ": the bars hide";
      EXPECT_EQ(Answer07_Put::result_flg, right ? 0 : 1) << why;
      EXPECT_EQ(object("bba")["animator"][right ? "ok_flg" : "ng_flg"], true) << why;
      EXPECT_EQ(I::popup_lock, 1) << why;
      if (right) {
        EXPECT_NEAR(before - I::second, 5 + 2 / 60.0f, 1e-3) << why << ": 5 s off";
        // reach() has already played one "ok" for each earlier question, so the total equals the
        // question number.
        EXPECT_EQ(played("ok"), question) << why;
        // The verdict ends 1.5 s after the answer, and the next question appears then, although
        // the buttons stay locked for as long again.
        h->wait(1.5);
        EXPECT_EQ(Answer07_Put::question_no, question + 1) << why;
        EXPECT_EQ(object("bba")["animator"]["ok_flg"], false) << why;
        EXPECT_EQ(object(btn)["sprite"], pressed + ".svg") << why << ": back at rest";
        if (question < 3) {
          EXPECT_TRUE(barShown(question + 1)) << why;
        }
        EXPECT_EQ(I::game_goal, 0) << why;
      } else {
        EXPECT_EQ(I::time_stop, 1) << why << ": the countdown stops at the tap";
        EXPECT_EQ(played("ng"), 1) << why;
        EXPECT_EQ(played("tarai"), 1) << why;
        float frozen = I::second;
        // 1.4 s and then 1.55 s bracket the moment the goal is set. The clear panel follows a
        // second after that, hence the further 1.05 s.
        h->wait(1.4);
        EXPECT_EQ(I::game_goal, 0) << why;
        h->wait(0.15);
        EXPECT_EQ(I::game_goal, 1) << why << ": the doors close 1.5 s after a wrong answer";
        h->wait(1.05);
        EXPECT_TRUE(object("clear")["shown"]) << why;
        EXPECT_EQ(I::all_money, 1000 + int(frozen) * 100) << why;
      }
    }
  }
}

TEST_F(Stage7, TheButtonsStayLockedForThreeSecondsAfterARightAnswer) {
  struct Case {
    const char* why;
    float after;  // seconds from the right answer to the next press
    bool taken;
  };
  const Case cases[] = {{"1 s after: the verdict still plays", 1.0f, false},
                        {"2.9 s after: the next question shows but is locked", 2.9f, false},
                        {"3.05 s after: free again", 3.05f, true}};
  for (const Case& c : cases) {
    start();
    press(2);
    // Two frames are taken off because the presses use up time themselves, which keeps the second
    // press close to the stated delay.
    h->wait(c.after - 2 / 60.0f);
    float before = I::second;
    press(3);  // right on question 2
    // A refused press costs just its two frames, about 0.03 s, while an accepted right answer
    // takes 5 s more. A limit of 4 separates the two clearly.
    EXPECT_EQ(before - I::second > 4, c.taken) << c.why;
    EXPECT_EQ(object("answer03_btn")["sprite"] == "sprites/stage07/answer_c_sel.svg", c.taken)
        << c.why;
  }
}

TEST_F(Stage7, AfterThreeRightAnswersOnlyBAndCCanEndTheStage) {
  float start = I::second;
  reach(4);
  EXPECT_NEAR(start - I::second, 15 + 3 * (3.05f + 2 / 60.0f), 0.1f) << "15 s lost";
  EXPECT_FALSE(barShown(1) || barShown(2) || barShown(3)) << "no fourth question";
  // Three right answers have left under 6 s. Another penalty of 5 s plus the 3.05 s wait would end
  // the game before the checks below.
  I::second = 20;  // time for two more answers
  press(1);
  EXPECT_EQ(Answer07_Put::result_flg, 0) << "A still counts as right";
  h->wait(3.05);
  EXPECT_EQ(Answer07_Put::question_no, 5);
  EXPECT_FALSE(barShown(1) || barShown(2) || barShown(3));
  press(2);
  h->wait(1.55);
  EXPECT_EQ(I::game_goal, 1);
}

TEST_F(Stage7, ARightAnswerWithFourSecondsLeftEndsTheGame) {
  I::second = 4.0f;
  // 4 s minus the penalty puts the countdown below zero. One frame later game_over is set, and the
  // scene is checked after one more.
  press(2);
  h->step();
  EXPECT_EQ(I::game_over, 1);
  h->step();
  EXPECT_EQ(h->engine().sceneName(), "gameover");
}

TEST_F(Stage7, EveryVisitStartsAtQuestionOneWhileTheLastVerdictIsKept) {
  press(1);  // wrong on question 1
  h->wait(0.1);
  // A stale value is planted so that the reset shows: without it, question_no would still be 1
  // after one wrong answer and the check would prove nothing.
  Answer07_Put::question_no = 3;
  h->scene("stage07");
  EXPECT_EQ(Answer07_Put::question_no, 1);
  EXPECT_TRUE(barShown(1));
  EXPECT_FALSE(barShown(2) || barShown(3));
  auto statics = h->dump()["statics"]["Answer07_Put"];
  EXPECT_EQ(statics["question_no"], 1);
  EXPECT_EQ(statics["result_flg"], 1) << "kept until the next answer";
}

TEST_F(Stage7, TapsAreLoggedEvenWhenRefused) {
  press(2);
  // Button 1 is wrong on question 1 and would set result_flg to 1 if accepted, so the 0 below
  // shows that the lock held although the tag was logged.
  press(1);  // refused: the verdict is pending
  auto log = h->dump()["log"];
  EXPECT_NE(std::find(log.begin(), log.end(), "answer02"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "answer01"), log.end());
  EXPECT_EQ(Answer07_Put::result_flg, 0) << "the refused wrong answer did not count";
}

TEST(Walkthrough7, OneRightAnswerThenAWrongOneWins) {
  Player player(7, 0);
  Session& h = player.h();
  h.tap(Target::tag("answer02"));  // honey: right, she beams, 5 s gone
  h.wait(3.1);
  h.tap(Target::tag("answer01"));  // six legs: wrong, the basin drops
  float left = I::second;
  // 30 s less the penalty, the wait and two taps of two frames each leaves about 21.8 s, which
  // pays 2100.
  EXPECT_NEAR(left, 30 - 5 - 3.1f - 4 / 60.0f, 0.05f);
  EXPECT_EQ(h.dump()["objects"]["bba"]["state"], "ng");
  // Covers the 1.5 s until the goal and the one-second delay of the clear panel, with 0.1 s to
  // spare.
  h.wait(2.6);
  EXPECT_TRUE(h.dump()["objects"]["clear"]["shown"]);
  EXPECT_EQ(I::all_money, int(left) * 100);
  EXPECT_EQ(h.store().get("Stage"), 8);
  h.tap(Target::name("next_btn"));
  h.step();
  EXPECT_EQ(h.engine().sceneName(), "stage08");
}

}  // namespace
}  // namespace gu::test
