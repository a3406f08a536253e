// The assists, each off and on, on floors won through real input: off, the floor plays as ever;
// on, only the assist's own part changes (the clock's speed, taps instead of a drag, a hold
// instead of rapid taps, still poses instead of motion). And tap-to-place gives the same run as
// the drag it replaces on every floor where an item is dragged.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "menus/language.h"
#include "platform/anim/animator.h"
#include "session/script.h"
#include "session/session.h"
#include "stages/stage05/stage05.h"
#include "state/inisial.h"
#include "state/player_settings.h"

namespace gu::test {
namespace {

using I = Inisial;
const std::string kAssets = std::string(GOINGUP_SOURCE_DIR) + "/assets";

// A floor started as the stage select would, with this store.
std::unique_ptr<Session> floorWith(int floor, std::map<std::string, int> store, int money = 3000) {
  // The store is filled before the scene opens, so the floor starts with the player's settings in
  // place. The Inisial fields are static and outlive a Session, so stage, end_stage and the money
  // are set anew here. The number is padded to two digits: 5 opens stage05 and 12 opens stage12.
  auto h = std::make_unique<Session>(Session::Options{kAssets, ""});
  for (auto& [key, value] : store) h->store().set(key, value);
  I::stage = I::end_stage = floor;
  I::all_money = money;
  h->scene(std::string("stage") + (floor < 10 ? "0" : "") + std::to_string(floor));
  return h;
}

// Leaves the banana in the first slot, where the tests find it as item01. The popup has to be
// closed and 0.6 s waited before the next gesture.
void buyBanana(Session& h) {
  h.tap(Target::tag("banana"));
  h.tap(Target::name("GetClose_Btn"));
  h.wait(0.6);
}

// Runs frames until the goal, at most `seconds`; how long it took.
double secondsUntilGoal(Session& h, double seconds) {
  // Counts frames of 1/60 s, so the answer is good to about 0.017 s. Running out of time is not
  // reported as such: the result is then about the limit, for example 3 where the callers expect
  // 1.5, and their own check fails.
  double waited = 0;
  while (I::game_goal != 1 && waited < seconds) {
    h.step();
    waited += 1.0 / 60;
  }
  return waited;
}

TEST(Assists, TheSlowerClockHalvesOnlyTheCountdownAndMarksTheClear) {
  struct Case {
    const char* why;
    bool on;
    float speed;
  };
  const Case cases[] = {{"off: the countdown as ever", false, 1.0f},
                        {"on: the countdown at half speed", true, 0.5f}};
  for (const Case& c : cases) {
    auto h = floorWith(1, {{player_settings::kAssistClock, c.on ? 1 : 0}});
    buyBanana(*h);
    h->wait(4);
    float before = I::second;
    h->wait(2);
    EXPECT_NEAR(before - I::second, 2 * c.speed, 0.02) << c.why;
    h->drag(Target::name("item01"), Target::name("bba"));
    // Read as soon as the item is used, before her reaction, because the payout must match this
    // value. With 20.7 s left it would be 3000 - 100 for the banana + 20 x 100 = 4900.
    float left = I::second;
    EXPECT_NEAR(secondsUntilGoal(*h, 3), 1.5, 0.02) << c.why << ": her reaction keeps its time";
    h->wait(1.1);
    EXPECT_EQ(I::all_money, 3000 - 100 + int(std::trunc(left)) * 100)
        << c.why << ": whole seconds left x 100";
    EXPECT_EQ(h->store().get(player_settings::clockClearKey(1)), c.on ? 1 : 0) << c.why;
    EXPECT_EQ(h->store().get("Stage"), 2) << c.why;
  }
}

TEST(Assists, TheSelectScreenShowsAClockOnFloorsLastClearedWithTheSlowerClock) {
  Session h({kAssets, ""});
  h.store().set(player_settings::clockClearKey(3), 1);
  h.store().set(player_settings::clockClearKey(4), 0);
  I::end_stage = 5;
  h.scene("select");
  EXPECT_NE(h.engine().find("clock_badge03"), nullptr);
  EXPECT_EQ(h.engine().find("clock_badge04"), nullptr) << "cleared again without it";
  EXPECT_EQ(h.engine().find("clock_badge01"), nullptr) << "never slowed";
}

TEST(Assists, TapToPlaceWinsWithTwoTapsAndASecondTapOnTheSlotPutsItBack) {
  struct Case {
    const char* why;
    bool on;
    bool cancel;  // a second tap on the slot before the placing tap
    bool won;
  };
  const Case cases[] = {
      {"off: tapping the slot and her uses nothing", false, false, false},
      {"on: the slot, then her", true, false, true},
      {"on: the slot twice puts it back, then her is a plain tap", true, true, false},
  };
  for (const Case& c : cases) {
    auto h = floorWith(1, {{player_settings::kAssistTap, c.on ? 1 : 0}});
    buyBanana(*h);
    h->tap(Target::name("item01"));
    if (c.cancel) h->tap(Target::name("item01"));
    h->tap(Target::name("bba"));
    h->wait(2);
    EXPECT_EQ(I::game_goal, c.won ? 1 : 0) << c.why;
    EXPECT_EQ(h->engine().find("item01") != nullptr, !c.won) << c.why;
    if (!c.won) {
      // After the taps that did not win, the item must still be usable: they may neither spend it
      // nor leave it stuck half picked up. The drag then wins after the usual 1.5 s.
      h->drag(Target::name("item01"), Target::name("bba"));
      EXPECT_NEAR(secondsUntilGoal(*h, 3), 1.5, 0.02) << c.why << ": the drag still works";
    }
  }
}

TEST(Assists, AHoldOnFloorFiveCountsEightTapsASecond) {
  struct Case {
    const char* why;
    bool on;
    int left;  // taps still needed after the hold
  };
  // The floor needs 80 taps. A hold of 10 s at 8 a second gives 10 x 8 = 80 and leaves 0; without
  // the assist the same hold counts once and leaves 80 - 1 = 79.
  const Case cases[] = {{"off: a hold is one tap", false, 79},
                        {"on: held from 25 s left, the 80th tap lands over the manhole", true, 0}};
  for (const Case& c : cases) {
    auto h = floorWith(5, {{player_settings::kAssistHold, c.on ? 1 : 0}});
    // The start of the hold matters: the last tap comes about 10 s later and must find her over
    // the manhole, so another wait here could turn the win into a miss.
    h->wait(5);
    h->press(Target::tag("hall"));
    h->wait(10);
    h->release();
    h->wait(2);
    GameObject* logic = h->engine().find("StageLogic");
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->component<stage05::Renda>()->renda_num, c.left) << c.why;
    EXPECT_EQ(I::game_goal, c.left == 0 ? 1 : 0) << c.why;
    EXPECT_EQ(h->engine().find("hall") == nullptr, c.left == 0) << c.why << ": she fell in";
  }
}

// Floor 1 won through real input: the run's dump, and the clear ribbon's size 0.1 s into its
// pop.
std::pair<Json, float> winFloorOne(std::map<std::string, int> store) {
  auto h = floorWith(1, store);
  buyBanana(*h);
  h->drag(Target::name("item01"), Target::name("bba"));
  while (!h->engine().find("clear")) h->step();
  h->wait(0.1);
  float ribbon = h->engine().find("clear")->pose().scale.x;
  h->wait(2);
  return {h->dump(), ribbon};
}

TEST(Assists, LessMotionHoldsStillPosesAndChangesNothingElse) {
  auto [moving, grows] = winFloorOne({});
  auto [still, stands] = winFloorOne({{player_settings::kReducedMotion, 1}});
  // Two differences are expected, the stored setting itself and the picture of its switch. Both
  // are evened out before the comparison, so whatever else differs fails the test.
  still["store"].erase(player_settings::kReducedMotion);
  still["objects"]["Motion_Toggle"]["sprite"] = moving["objects"]["Motion_Toggle"]["sprite"];
  EXPECT_TRUE(moving == still) << "the same run, the same timings: " << Json::diff(moving, still);
  EXPECT_LT(grows, 0.99f) << "with motion the ribbon grows in";
  EXPECT_FLOAT_EQ(stands, 1.0f) << "without, it stands at its size at once";
}

TEST(Assists, LessMotionFollowsTheSystemUntilThePlayerChooses) {
  struct Case {
    const char* why;
    bool system;
    // No value means the player has not chosen and the system decides. A stored 0 is a choice of
    // its own and overrules a system that asks for less motion.
    std::optional<int> stored;
    bool on;
  };
  const Case cases[] = {{"nothing asked, nothing chosen", false, std::nullopt, false},
                        {"the system asks for it", true, std::nullopt, true},
                        {"the player turned it off", true, 0, false},
                        {"the player turned it on", false, 1, true}};
  for (const Case& c : cases) {
    Session h({kAssets, ""});
    if (c.stored) h.store().set(player_settings::kReducedMotion, *c.stored);
    h.engine().setSystemReducedMotion(c.system);
    h.scene("title");
    EXPECT_EQ(h.engine().reducedMotion(), c.on) << c.why;
  }
}

TEST(Page, TheCanvasNamesTheGameAndTheSceneInTheShownLanguage) {
  struct Case {
    const char* scene;
    Language language;
    const char* tag;
    const char* caption;
  };
  const Case cases[] = {{"title", kEnglish, "en", "Going Up: the title screen"},
                        {"stage05", kEnglish, "en", "Going Up: floor 5"},
                        {"stage12", kJapanese, "ja", "Going Up：12階"},
                        {"gameover", kJapanese, "ja", "Going Up：ゲームオーバー"}};
  for (const Case& c : cases) {
    Session h({kAssets, ""});
    // The stage is set to 1 in all the cases, yet the captions must say floor 5 and floor 12, the
    // floors of the scenes opened.
    I::stage = I::end_stage = 1;
    h.scene(c.scene);
    h.engine().setLanguage(size_t(c.language));
    EXPECT_EQ(pageLanguage(h.engine()), c.tag) << c.scene;
    EXPECT_EQ(pageCaption(h.engine()), c.caption) << c.scene;
  }
}

// Every floor where an item is dragged: how to get one into slot 1 (a script) and where it goes.
struct DragFloor {
  int floor;
  const char* buy;
  Target to;
};
const char* const kTurn = "tap name Turn_Button\nwait 1.0\n";
std::string bought(const char* tag) {
  return std::string("tap tag ") + tag + "\ntap name GetClose_Btn\nwait 0.6\n";
}

TEST(Assists, TapToPlaceGivesTheDumpOfTheDragItReplacesOnEveryFloorWithADrag) {
  const DragFloor floors[] = {
      {1, "", Target::name("bba")},
      {2, "", Target::name("bba")},
      {3, "", Target::name("bba")},
      {4, "", Target::name("bba")},
      {6, "turn dog_food turn", Target::name("bba")},
      {10, "turn timewatch turn", Target::name("bba")},
      {11, "wait turn man01 turn", Target::name("bba")},
      {14, "turn stone turn", Target::name("bba01")},
      {15, "turn ball turn", Target::world(0, 0)},
      {16, "turn header turn", Target::name("bba02")},
      {17, "turn ito03 turn", Target::world(0, 0.5f)},
      {18, "turn small_light turn", Target::name("bba02")},
      {19, "turn big_light turn", Target::canvas(360, 600)},
  };
  // Indexed by floor number, hence room beyond 19, the highest floor listed. Floors 1 to 4 buy
  // their good without a turn; the other entries stay null and add nothing to the script.
  const char* firstGood[21] = {};
  firstGood[1] = "banana", firstGood[2] = "rope", firstGood[3] = "uwabaki", firstGood[4] = "wax";
  for (const DragFloor& f : floors) {
    SCOPED_TRACE("floor " + std::to_string(f.floor));
    // The way to the good, written as a script: "turn", "wait" (for the friends), or a tag.
    std::string script;
    std::istringstream words(f.buy);
    for (std::string w; words >> w;)
      script += w == "turn" ? kTurn : w == "wait" ? "wait 1.5\n" : bought(w.c_str());
    if (firstGood[f.floor]) script += bought(firstGood[f.floor]);
    Json runs[2];
    for (int tapped = 0; tapped < 2; ++tapped) {
      // Both runs have the assist on, so the stored settings in the two dumps are equal and the
      // drag is shown to work beside it. The runs differ in the gesture alone.
      auto h = floorWith(f.floor, {{player_settings::kAssistTap, 1}}, 9000);
      // A fixed frame time and, below, the same seed make the two runs comparable; otherwise
      // chance could make the dumps differ.
      h->setDt(1.0f / 60);
      std::ostringstream ignored;
      runScript(*h, "seed 7\n" + script, ignored);
      ASSERT_NE(h->engine().find("item01"), nullptr) << "floor " << f.floor << ": nothing bought";
      // Both gestures end on the same frame at the same point, where the drag would aim.
      h->press(Target::name("item01"));
      // The target is turned into a canvas point once, right after the press. Both runs then aim
      // at the same place, even if the target moves before the gesture ends.
      Vec2 at = h->locate(f.to);
      if (tapped) {
        h->release();
        // Idle frames that stand in for the time the drag spends moving. The whole dumps are
        // compared, so both branches must take equally long: change the frames of one and the
        // other has to follow.
        h->step(9);
        h->press(Target::canvas(at.x, at.y));
        h->release();
      } else {
        h->move(Target::canvas(at.x, at.y));
        h->release();
        h->step();
      }
      h->wait(3);
      runs[tapped] = h->dump();
    }
    EXPECT_TRUE(runs[0] == runs[1]) << "floor " << f.floor << ": " << Json::diff(runs[0], runs[1]);
    // Two runs in which nothing happened would be equal as well; this makes sure the item was
    // really spent.
    EXPECT_EQ(runs[1]["objects"]["item01"]["shown"], false)
        << "floor " << f.floor << ": the item was used";
  }
}

}  // namespace
}  // namespace gu::test

namespace gu::test {
namespace {

TEST(Assists, ThePauseSwitchesCloseUpWhereTheDeviceCannotVibrate) {
  struct Case {
    const char* why;
    bool canVibrate;
    float motionX;  // where the last switch stands
  };
  const Case cases[] = {{"eight switches: four whole rows", true, 500},
                        {"seven: the last one alone, in the middle", false, 360}};
  // The switches stand in rows of two. Eight fill four rows, and seven need four as well with the
  // last one centred at 360, so the first and last rows are 3 x 114 = 342 apart in both cases.
  for (const Case& c : cases) {
    Session h({kAssets, ""});
    if (c.canVibrate) h.engine().setVibrator([](int) {});
    I::stage = I::end_stage = 1;
    h.scene("stage01");
    h.tap(Target::name("Pause_Btn"));
    EXPECT_EQ(h.engine().find("Vibration_Toggle") != nullptr, c.canVibrate) << c.why;
    GameObject* motion = h.engine().find("Motion_Toggle");
    ASSERT_NE(motion, nullptr) << c.why;
    EXPECT_FLOAT_EQ(motion->position().x, c.motionX) << c.why;
    GameObject* music = h.engine().find("Music_Toggle");
    EXPECT_FLOAT_EQ(motion->position().y - music->position().y, 3 * 114)
        << c.why << ": no row lost";
  }
}

}  // namespace
}  // namespace gu::test
