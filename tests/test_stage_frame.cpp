// The stage frame every stage shares, played through stage 1's real scene: the lock protocol,
// the countdown, the clear, the shop, item use, her approach, the digit rule and the stage
// state reset.
#include <gtest/gtest.h>

#include <cmath>

#include "menus/scene_change.h"
#include "session/session.h"
#include "stage/bba_run.h"
#include "state/digits.h"
#include "state/inisial.h"
#include "support.h"

namespace gu::test {
namespace {

using I = Inisial;

class Stage1 : public ::testing::Test {
 protected:
  void SetUp() override {
    h = std::make_unique<Session>(
        Session::Options{std::string(GOINGUP_SOURCE_DIR) + "/assets", ""});
    I::stage = 1;
    I::end_stage = 1;
    I::all_money = 1500;
    h->scene("stage01");
  }
  void buy(const char* tag) { h->tap(Target::tag(tag)); }
  void closePurchase() { h->tap(Target::name("GetClose_Btn")); }
  // Drags the slot's image onto her and lets go there. This runs several frames, so the countdown
  // moves a little before the item takes effect.
  void use(int slot) { h->drag(Target::name("item0" + std::to_string(slot)), Target::name("bba")); }
  bool shown(const char* name) { return h->engine().find(name) != nullptr; }
  std::vector<std::string> sounds() {
    Json dump = h->dump();
    std::vector<std::string> out;
    for (auto& s : dump["sounds"]) out.push_back(s);
    return out;
  }
  std::unique_ptr<Session> h;
};

TEST_F(Stage1, TheInputLockHoldsForHalfASecondAfterAPopupCloses) {
  struct Case {
    const char* why;
    float after;  // seconds between the close and the next press
    bool bought;
  };
  const Case cases[] = {{"0.3 s after the close the press is dropped", 0.3f, false},
                        {"0.5 s after the close the press buys", 0.5f, true}};
  for (const Case& c : cases) {
    SetUp();
    buy("banana");
    closePurchase();
    h->wait(c.after);
    int before = I::all_money;
    buy("apple");
    EXPECT_EQ(I::all_money == before - 100, c.bought) << c.why;
    EXPECT_EQ(I::item_num, c.bought ? 2 : 1) << c.why;
  }
}

TEST_F(Stage1, ALongStallCompletesTheUnlockInTheFirstPolledFrame) {
  buy("banana");
  closePurchase();
  // One frame of 0.6 s is longer than the 0.5 s unlock delay, so the lock and its pending delay
  // both have to be gone after a single step.
  h->setDt(0.6f);
  h->step();
  EXPECT_EQ(I::popup_lock, 0);
  EXPECT_EQ(I::close_delay, 0);
}

TEST_F(Stage1, APressWhileThePurchasePopupIsOpenTakesNothing) {
  buy("banana");
  int money = I::all_money;
  buy("apple");
  EXPECT_EQ(I::all_money, money);
  EXPECT_EQ(I::item_num, 1);
  EXPECT_TRUE(shown("apple")) << "still on sale";
}

TEST_F(Stage1, TheCountdownRunsUnderThePurchasePopupAndStopsUnderTheErrorPopup) {
  buy("banana");
  float t = I::second;
  h->wait(1);
  EXPECT_LT(I::second, t - 0.9f) << "the purchase popup does not pause";
  closePurchase();
  // Lets the half second of input lock pass; otherwise the next press would be dropped and no
  // error popup would open.
  h->wait(0.6);
  I::all_money = 99;
  buy("apple");
  EXPECT_TRUE(shown("Error_Popup"));
  EXPECT_EQ(I::time_stop, 1);
  t = I::second;
  auto digits = h->dump()["objects"]["msec100"]["sprite"];
  h->wait(2);
  EXPECT_EQ(I::second, t) << "paused while the not-enough-coins popup is open";
  EXPECT_EQ(h->dump()["objects"]["msec100"]["sprite"], digits) << "digits not redrawn";
  h->tap(Target::name("ErrorClose_Btn"));
  // 0.4 s lies inside the 0.5 s unlock delay and the next 0.2 s passes it, so the countdown has
  // moved again after the two steps that follow.
  h->wait(0.4);
  EXPECT_EQ(I::second, t) << "still paused during the delayed unlock";
  h->wait(0.2);
  h->step(2);
  EXPECT_LT(I::second, t) << "runs again once unlocked";
  EXPECT_EQ(I::all_money, 99);
  EXPECT_EQ(I::item_num, 1);
}

TEST_F(Stage1, TimeOutSavesStageAndMoneyAndGoesToGameOver) {
  I::stage = 7;
  I::all_money = 1234;
  h->wait(29.9);
  EXPECT_EQ(h->engine().sceneName(), "stage01");
  EXPECT_TRUE(h->store().all().empty()) << "nothing saved before the time-out";
  h->wait(0.2);
  EXPECT_EQ(I::game_over, 1);
  EXPECT_LE(I::second, 0);
  EXPECT_EQ(h->store().get("Stage"), 7);
  EXPECT_EQ(h->store().get("Money"), 1234);
  h->step();
  EXPECT_EQ(h->engine().sceneName(), "gameover");
}

TEST_F(Stage1, AFrameLongerThanTheTimeLeftEndsTheGameInThatFrame) {
  h->wait(29);
  h->setDt(2);
  h->step();
  EXPECT_EQ(I::game_over, 1);
  EXPECT_LT(I::second, 0);
  auto o = h->dump()["objects"];
  for (const char* d : {"sec10", "sec01", "msec10", "msec100"})
    EXPECT_EQ(o[d]["sprite"], "sprites/digits/0.svg") << d << " shows zero for a negative time";
}

TEST_F(Stage1, AWrongItemWithUnderFiveSecondsLeftEndsTheGameNextFrame) {
  buy("apple");
  closePurchase();
  h->wait(0.6);
  // The 5 s penalty takes this to about -1 s, which ends the game although the countdown itself
  // had seconds to go.
  I::second = 4.0f;
  use(1);
  EXPECT_EQ(I::game_over, 1);
  EXPECT_EQ(I::item01_interval, 1) << "the reaction is still running";
}

TEST_F(Stage1, ShopCases) {
  struct Case {
    const char* why;
    int money;
    std::vector<const char*> taps;
    int money_after;
    std::vector<std::string> slots;
    bool error_popup;
  };
  const Case cases[] = {
      {"exact balance buys and leaves 0", 100, {"banana"}, 0, {"banana"}, false},
      {"99 coins open the not-enough-coins popup", 99, {"banana"}, 99, {}, true},
      {"slots fill in the order bought",
       1500,
       {"onion", "banana", "apple"},
       1200,
       {"onion", "banana", "apple"},
       false},
      {"apple first goes into slot 1", 1500, {"apple"}, 1400, {"apple"}, false},
  };
  for (const Case& c : cases) {
    SetUp();
    I::all_money = c.money;
    for (const char* t : c.taps) {
      buy(t);
      // A refused purchase opens no Get_Popup, so there is nothing to close here, and the error
      // popup stays open for the check below.
      if (shown("Get_Popup")) {
        closePurchase();
        h->wait(0.6);
      }
    }
    EXPECT_EQ(I::all_money, c.money_after) << c.why;
    ASSERT_EQ(I::item_num, int(c.slots.size())) << c.why;
    const std::string* slots[3] = {&I::item01, &I::item02, &I::item03};
    for (size_t i = 0; i < c.slots.size(); ++i) {
      EXPECT_EQ(*slots[i], c.slots[i]) << c.why << " slot " << i + 1;
      EXPECT_EQ(h->dump()["objects"]["item0" + std::to_string(i + 1)]["sprite"],
                "sprites/items/" + c.slots[i] + ".svg")
          << c.why;
      EXPECT_FALSE(shown(c.slots[i].c_str())) << c.why << ": bought once, gone from sale";
    }
    EXPECT_EQ(shown("item_back"), !c.slots.empty()) << c.why;
    EXPECT_EQ(shown("Error_Popup"), c.error_popup) << c.why;
    if (c.error_popup) {
      EXPECT_EQ(sounds().back(), "error") << c.why;
    }
  }
}

TEST_F(Stage1, ItemUseGuardLockPenaltyAndGoal) {
  for (const char* t : {"apple", "onion", "banana"}) {
    buy(t);
    closePurchase();
    h->wait(0.6);
  }
  // The penalty leaves 15.3 s less the time of the drag, about 0.18 s, which the tolerance of 0.25
  // s covers.
  I::second = 20.3f;
  use(1);  // apple
  EXPECT_NEAR(I::second, 15.3f, 0.25f) << "5 s penalty";
  EXPECT_TRUE(h->dump()["objects"]["bba"]["animator"]["apple_flg"]);
  EXPECT_FALSE(shown("item01"));
  float t = I::second;
  use(2);  // onion, refused: apple's reaction is running
  EXPECT_TRUE(shown("item02")) << "a refused use leaves the image at home";
  EXPECT_GT(I::second, t - 1) << "no second penalty";
  h->wait(1.5);
  EXPECT_FALSE(h->dump()["objects"]["bba"]["animator"]["apple_flg"]) << "the reaction ended";
  EXPECT_EQ(I::item01_interval, 0);

  // The apple's reaction is over by now, so only the camera's place can be the cause of the
  // refusal.
  h->engine().mainCamera()->setPosition({7.6f, 0, -10});
  use(2);
  EXPECT_TRUE(shown("item02")) << "refused with the camera at the right end";
  h->engine().mainCamera()->setPosition({0, 0, -10});

  // The use sets time_stop at once, but game_goal follows 1.5 s later: it is still 0 after 1.4 s
  // and set after 1.6 s.
  use(3);  // banana: the goal
  float frozen = I::second;
  EXPECT_EQ(I::time_stop, 1);
  h->wait(1.4);
  EXPECT_EQ(I::second, frozen) << "the countdown froze at the use";
  EXPECT_EQ(I::game_goal, 0);
  h->wait(0.2);
  EXPECT_EQ(I::game_goal, 1) << "won 1.5 s after the use";
  auto s = sounds();
  EXPECT_NE(std::find(s.begin(), s.end(), "manuke"), s.end());
}

TEST_F(Stage1, ADragReleasedWhileAPopupIsOpenComesHomeAndStaysUsable) {
  buy("banana");
  // The open purchase popup holds the lock, so the release is refused and the image has to be back
  // at exactly this place.
  auto home = h->dump()["objects"]["item01"]["position"];
  use(1);
  EXPECT_TRUE(shown("item01"));
  EXPECT_EQ(h->dump()["objects"]["item01"]["position"], home);
  closePurchase();
  h->wait(0.6);
  use(1);
  EXPECT_FALSE(shown("item01")) << "used once the lock is free";
}

TEST_F(Stage1, TheClearPaysTheFrozenSecondsAdvancesAndSaves) {
  struct Case {
    const char* why;
    int stage, end_stage, money;
    float left;
    int reward, stage_after, end_after, money_after;
  };
  // The reward is 100 coins for each whole second left: 12.7 s pays 1200, which takes 1000 to
  // 2200. 99000 plus 2500 would be 101500 and stops at 99999. end_stage does not fall back:
  // replaying stage 2 after reaching 9 moves stage to 3 and leaves end_stage at 9.
  const Case cases[] = {
      {"12.7 s left on stage 3", 3, 3, 1000, 12.7f, 1200, 4, 4, 2200},
      {"a replayed stage below the highest reached", 2, 9, 0, 20.2f, 2000, 3, 9, 2000},
      {"the balance is capped at 99999", 5, 5, 99000, 25.5f, 2500, 6, 6, 99999},
      {"less than a second left pays nothing", 1, 1, 50, 0.9f, 0, 2, 2, 50},
      {"stage 19 advances to 20", 19, 19, 0, 10.0f, 1000, 20, 20, 1000},
  };
  for (const Case& c : cases) {
    SetUp();
    // The extra 100 pays for the banana, so c.money is the balance at the clear.
    I::all_money = 100 + c.money;
    buy("banana");
    closePurchase();
    h->wait(0.6);
    I::stage = c.stage;
    I::end_stage = c.end_stage;
    // For 12.7 this starts at 12.89 s and the drag uses about 0.18 s, so the time freezes just
    // above 12.7. The excess must stay small for the 0.9 s row, since a full second would pay 100.
    I::second = c.left + 0.19f;  // the drag takes 11 running frames before the use
    use(1);
    // 1.5 s from the use to the goal, 1 s from there until the clear appears, and a margin of 0.05
    // s.
    h->wait(1.5 + 1.0 + 0.05);
    EXPECT_TRUE(shown("clear")) << c.why;
    EXPECT_TRUE(shown("next_btn")) << c.why;
    EXPECT_TRUE(shown("menu_btn")) << c.why;
    EXPECT_EQ(I::stage, c.stage_after) << c.why;
    EXPECT_EQ(I::end_stage, c.end_after) << c.why;
    EXPECT_EQ(I::all_money, c.money_after) << c.why;
    EXPECT_EQ(h->store().get("Stage"), c.stage_after) << c.why;
    EXPECT_EQ(h->store().get("End_Stage"), c.end_after) << c.why;
    EXPECT_EQ(h->store().get("Money"), c.money_after) << c.why;
    auto o = h->dump()["objects"];
    std::string coins;
    // Each digit is the character before ".svg". From thousands to ones they are compared with the
    // reward padded to four places, so no reward has to show as "0000".
    for (const char* d : {"getcoin1000", "getcoin100", "getcoin10", "getcoin1"}) {
      std::string path = o[d]["sprite"];
      coins += path.substr(path.size() - 5, 1);
    }
    char expected[8];
    std::snprintf(expected, sizeof expected, "%04d", c.reward);
    EXPECT_EQ(coins, expected) << c.why;
  }
}

TEST_F(Stage1, NextAfterAClearWithNoTimeLeftStillGoesToTheNextStage) {
  buy("banana");
  closePurchase();
  h->wait(0.6);
  use(1);
  h->wait(2.6);
  ASSERT_TRUE(shown("next_btn"));
  // The frame of the press still runs the stage's countdown once the reset has cleared the goal.
  I::time_stop = 0;
  // The countdown uses up this last millisecond in the frame of the press, so a time-out and the
  // change to stage02 fall together, and the button's destination has to win.
  I::second = 0.001f;
  h->tap(Target::name("next_btn"));
  h->step();
  EXPECT_EQ(h->engine().sceneName(), "stage02");
}

TEST_F(Stage1, TheDoorsCloseAtTheGoalAndTheClearFollowsOneSecondLater) {
  buy("banana");
  closePurchase();
  h->wait(0.6);
  use(1);
  h->wait(1.5);
  h->step();
  EXPECT_EQ(h->dump()["objects"]["Controller"]["state"], "closing");
  EXPECT_FALSE(shown("item_back")) << "the slots hide as the doors close";
  EXPECT_FALSE(shown("clear"));
  h->wait(0.9);
  EXPECT_FALSE(shown("clear"));
  h->wait(0.15);
  EXPECT_TRUE(shown("clear"));
}

TEST_F(Stage1, Stage20GoesToTheEndingThreeSecondsAfterItsGoalWithoutPayingOrSaving) {
  buy("banana");
  closePurchase();
  h->wait(0.6);
  // The last stage's number is enough for the ending route, even in stage 1's scene. The money is
  // read after the purchase, so an equal balance later means no reward.
  I::stage = 20;
  I::end_stage = 20;
  int money = I::all_money;
  use(1);
  h->wait(1.5);
  h->wait(2.9);
  EXPECT_EQ(h->engine().sceneName(), "stage01");
  h->wait(0.2);
  EXPECT_EQ(h->engine().sceneName(), "ending");
  EXPECT_EQ(I::stage, 20);
  EXPECT_EQ(I::all_money, money);
  EXPECT_TRUE(h->store().all().empty());
}

TEST(Approach, StepVariantLeftAloneGrowsAboutOnePointSixTimes) {
  Session h({std::string(GOINGUP_SOURCE_DIR) + "/assets", ""});
  I::stage = 1;
  h.scene("stage01");
  GameObject* bba = h.engine().find("bba");
  float scale = bba->localScale().x, y = bba->position().y;
  h.wait(29.95);
  float grew = bba->localScale().x / scale;
  EXPECT_NEAR(grew, 1.6f, 0.08f);
  EXPECT_NEAR(y - bba->position().y, 1.6f, 0.1f);
}

TEST(Approach, WindowsAndThePoseTable) {
  struct Case {
    float second;
    int window;
  };
  // A window is open while the whole percent of time left is a multiple of ten from 10 to 90: 27.2
  // of 30 s is 90.7 % and gives 90, 26.95 s is 89.8 % and gives 0. The full time, at 100 %, opens
  // none.
  const Case windows[] = {{30, 0},     {29.9f, 0}, {27.2f, 90}, {26.95f, 0},
                          {24.2f, 80}, {3.2f, 10}, {2.9f, 0},   {0, 0}};
  for (auto& c : windows)
    EXPECT_EQ(approach::window(c.second, 30), c.window) << c.second << " s left";

  Session h({std::string(GOINGUP_SOURCE_DIR) + "/assets", ""});
  h.scene("stage01");
  GameObject* bba = h.engine().find("bba");
  bba->setPosition({0.4f, 2, 0});
  struct PoseCase {
    float second;
    float scale, y;
  };
  // The three times fall in the windows 90, 50 and 10 (27.1 s is 90.3 %). The poses are absolute,
  // so starting from y = 2 makes no difference, and x keeps the value set above.
  const PoseCase poses[] = {{27.1f, 0.77f, 0.92f}, {15.1f, 1.09f, 0.21f}, {3.1f, 1.56f, -0.51f}};
  // Static fields may still hold values from an earlier test, and a set time_stop alone would keep
  // run() from posing her.
  I::game_over = I::game_goal = I::time_stop = 0;
  for (auto& c : poses) {
    I::second = c.second;
    approach::run(bba, true);
    EXPECT_FLOAT_EQ(bba->localScale().x, c.scale) << c.second;
    EXPECT_FLOAT_EQ(bba->position().y, c.y) << c.second;
    EXPECT_FLOAT_EQ(bba->position().x, 0.4f) << "x unchanged";
  }
  I::second = 12.1f;  // 40 %
  I::time_stop = 1;
  approach::run(bba, true);
  EXPECT_FLOAT_EQ(bba->localScale().x, 1.56f) << "paused: no pose";
}

TEST_F(Stage1, APenaltyJumpsPastWindowsWhichAreThenSkipped) {
  buy("apple");
  closePurchase();
  h->wait(0.6);
  I::second = 24.5f;  // 81 %: the 80 % window is next
  GameObject* bba = h->engine().find("bba");
  float scale = bba->localScale().x;
  use(1);  // 19.5 s: 65 %, past the 80 % and 70 % windows
  // The drag, the penalty and this second leave the time still above 60 %, so no new window has
  // opened, and a changed scale could only come from making up a skipped one.
  h->wait(1.0);
  EXPECT_FLOAT_EQ(bba->localScale().x, scale) << "no approach step between 65 % and 60 %";
}

TEST(Digits, TheDigitRule) {
  struct Case {
    long value;
    int width;
    const char* shown;
  };
  // A value too large for its width shows 0 in the first place and keeps its lower digits: 123456
  // on five places reads 03456, not 23456. Negative values show zeros throughout.
  const Case cases[] = {
      {100000, 5, "00000"}, {123456, 5, "03456"}, {0, 4, "0000"},     {80, 3, "080"},
      {300, 4, "0300"},     {-45, 4, "0000"},     {1500, 5, "01500"}, {7, 2, "07"},
  };
  DigitSprites sprites;
  for (int i = 0; i < 10; ++i) sprites.cnt[size_t(i)].path = std::to_string(i);
  for (const Case& c : cases) {
    std::vector<Sprite> images(size_t(c.width));
    std::vector<Sprite*> ptrs;
    for (auto& s : images) ptrs.push_back(&s);
    drawDigits(c.value, ptrs, sprites);
    std::string got;
    for (auto& s : images) got += s.image().path;
    EXPECT_EQ(got, c.shown) << c.value << " on " << c.width << " digits";
  }
  // The argument is in hundredths of a second: 950 splits into 0 tens, 9 seconds, 5 tenths and 0
  // hundredths.
  auto t = timeDigits(950);
  EXPECT_EQ((std::array<long, 4>{0, 9, 5, 0}), t) << "9.5 s";
}

// Every way out of a stage through a button clears the same fourteen fields.
TEST(StageStateReset, EveryWayOutClearsTheFourteenFields) {
  struct Case {
    const char* why;
    const char* scene;
    std::function<void(Session&)> leave;
    const char* destination;
    const char* sound;
    bool banner_hidden;  // the request raised and answered by the scene's banner hider
  };
  // The stage number is 4 in each row, so retry and next both load stage04: next does not raise
  // the number, since the clear has already done that in play.
  const Case cases[] = {
      {"retry from the game-over scene", "gameover",
       [](Session& h) { h.tap(Target::name("Retry_Btn")); }, "stage04", "retry", true},
      {"back to the title from the game-over scene", "gameover",
       [](Session& h) { h.tap(Target::name("Title_Btn")); }, "title", "menu", true},
      {"home from a stage", "stage04",
       [](Session& h) {
         h.tap(Target::name("Home_Btn"));
         h.tap(Target::name("QuitYes_Btn"));
       },
       "title", "button", false},
      {"next from a cleared stage", "stage04",
       [](Session& h) {
         h.engine().find("next_btn");
         // The button is hidden until a clear, so findAny is needed to reach it; showing it here
         // spares the test a whole clear.
         h.engine().scene()->findAny("next_btn")->show();
         h.tap(Target::name("next_btn"));
       },
       "stage04", "next", false},
  };
  for (const Case& c : cases) {
    Session h({std::string(GOINGUP_SOURCE_DIR) + "/assets", ""});
    I::stage = 4;
    I::end_stage = 4;
    h.scene(c.scene);
    const auto fields = stageResetFieldsToCheck();
    for (int* f : fields) *f = 1;
    I::popup_lock = 0;  // so the button itself is not refused by anything
    I::close_delay = 1;
    c.leave(h);
    for (size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(*fields[i], 0) << c.why << ": field " << i;
    EXPECT_EQ(I::close_delay, 1) << c.why << ": not part of the reset";
    Json ads = h.dump()["ads"];
    bool hidden = false;
    for (auto& b : ads["banners"]) hidden = hidden || b["hidden"].get<bool>();
    EXPECT_EQ(hidden, c.banner_hidden) << c.why;
    EXPECT_EQ(I::video_disp, 0) << c.why << ": no request left over";
    h.step();
    EXPECT_EQ(h.engine().sceneName(), c.destination) << c.why;
    auto played = h.dump()["sounds"];
    EXPECT_NE(std::find(played.begin(), played.end(), c.sound), played.end()) << c.why;
  }
}

TEST(GameOver, ThePictureFollowsTheStage) {
  struct Case {
    int stage;
    const char* picture;
  };
  // The rows stand at the borders of each range: 1 to 10, 11 to 19 with 15 set apart, and 20
  // together with numbers outside the stages, which share the UFO picture.
  const Case cases[] = {{1, "no01"},  {10, "no01"}, {11, "no03"}, {14, "no03"}, {15, "pika"},
                        {16, "no03"}, {19, "no03"}, {20, "ufo"},  {0, "ufo"},   {21, "ufo"}};
  for (const Case& c : cases) {
    Session h({std::string(GOINGUP_SOURCE_DIR) + "/assets", ""});
    I::stage = c.stage;
    I::all_money = 4321;
    h.scene("gameover");
    EXPECT_EQ(h.dump()["objects"]["BackGround"]["sprite"],
              std::string("sprites/gameover/") + c.picture + ".svg")
        << "stage " << c.stage;
    EXPECT_EQ(h.store().get("Money"), 4321) << "the game-over scene stores the coins";
  }
}

TEST(Leavers, RetryAndNextOutsideTheStagesStayPut) {
  EXPECT_EQ(stageSceneName(0), "");
  EXPECT_EQ(stageSceneName(21), "");
  EXPECT_EQ(stageSceneName(7), "stage07");
  EXPECT_EQ(stageSceneName(20), "stage20");
  Session h({std::string(GOINGUP_SOURCE_DIR) + "/assets", ""});
  // Stage 0 has an empty scene name, so retry has nowhere to go: the scene stays, while the
  // button's banner request still goes out.
  I::stage = 0;
  h.scene("gameover");
  h.tap(Target::name("Retry_Btn"));
  h.step();
  EXPECT_EQ(h.engine().sceneName(), "gameover");
  EXPECT_TRUE(h.dump()["ads"]["banners"][0]["hidden"])
      << "the banner-hide request was still raised";
}

}  // namespace
}  // namespace gu::test
