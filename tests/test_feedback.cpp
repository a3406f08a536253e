// What the player sees and is told, played through the real scenes: the first floor's win and
// its hand, a wrong item's cost by the timer, the clear's coins and best rewards, the menus that
// ask first, the help that turns at a tap and the title's first button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "play.h"
#include "session/session.h"
#include "state/best_rewards.h"
#include "state/inisial.h"

namespace gu::test {
namespace {

using I = Inisial;
// The path hangs on a macro the build must define. Sessions take it as their first argument, and
// the ending test opens a scene file under it directly.
const std::string kAssets = std::string(GOINGUP_SOURCE_DIR) + "/assets";

// Presence is the whole test: an object that exists counts as shown, whatever its pose or opacity,
// and a null from find means not shown.
bool shown(Session& h, const std::string& name) {
  return h.engine().find(name) != nullptr;
}

// Counts exact matches of the name in the dump's list of sounds. The list is held in a local so
// that begin and end belong to the same container; calling dump() for each would pair iterators of
// two different objects.
int timesPlayed(Session& h, const std::string& sound) {
  Json sounds = h.dump()["sounds"];
  return int(std::count(sounds.begin(), sounds.end(), sound));
}

// ---- Every win lands ----

TEST(FloorOne, TheBananaMakesHerSlipAsTheHintPromises) {
  Player p(1, 1500);
  ASSERT_TRUE(p.buyAndClose("banana"));
  p.use(1);
  p.h().wait(0.3);
  Json bba = p.h().dump()["objects"]["bba"];
  EXPECT_EQ(bba["state"], "slip");
  EXPECT_EQ(bba["sprite"], "sprites/bba/slip.svg");
  // Together with the 0.3 s above this is 1.6 s after the use, the same wait the buzz test allows
  // before it expects the win.
  p.h().wait(1.3);
  EXPECT_EQ(I::game_goal, 1) << "the slip is her winning reaction";
}

TEST(FloorOne, TheHandTeachesTheBananaFromAboveItsPriceAndThenTheDrag) {
  Player p(1, 1500);
  p.h().wait(0.5);
  GameObject* hand = p.h().engine().find("tutorial_hand");
  ASSERT_TRUE(hand);
  // The hand's position is compared in screen units, so both world points are converted first.
  // World y grows upwards (the tag at -2.0 hangs below the banana at -1.45) while screen y grows
  // downwards, which is why "above" is a smaller y in the checks that follow.
  Vec2 banana = p.h().engine().worldToScreen({-1.2f, -1.45f});
  Vec2 tag = p.h().engine().worldToScreen({-1.15f, -2.0f});
  Vec3 at = hand->position();
  EXPECT_NEAR(at.x, banana.x, 40) << "it points at the banana, the real move";
  EXPECT_LT(at.y, banana.y) << "from above";
  // The 70 stands for how far the picture reaches below the hand's position, and the 25 for room
  // above the tag's own point.
  EXPECT_LT(at.y + 70, tag.y - 25) << "its picture ends above the price tag";
  ASSERT_TRUE(p.buyAndClose("banana"));
  p.h().step();
  GameObject* slot = p.h().engine().find("item01");
  ASSERT_TRUE(slot && shown(p.h(), "tutorial_hand")) << "then it shows the drag";
  // This reads through the pointer found before the purchase, so it relies on the same hand object
  // living on and being turned, not replaced by a new one.
  EXPECT_EQ(hand->rotation().z, 0) << "upright for the drag";
}

TEST(WrongItem, ItsCostPopsUpByTheTimerWithTheErrorSound) {
  Player p(1, 1500);
  ASSERT_TRUE(p.buyAndClose("apple"));
  EXPECT_FALSE(shown(p.h(), "penalty_pop"));
  // Read right before the use, because the timer also runs down by itself. With 50.0 before and
  // 44.98 after, the difference is 5.02; the 0.3 of tolerance absorbs that ordinary running time.
  float before = I::second;
  p.use(1);
  p.h().step();
  EXPECT_NEAR(before - I::second, 5.0f, 0.3f);
  ASSERT_TRUE(shown(p.h(), "penalty_pop"));
  EXPECT_EQ(p.h().engine().find("penalty_pop_words")->text()->literal, "−5 s");
  EXPECT_EQ(timesPlayed(p.h(), "error"), 1);
  p.h().wait(1.3);
  EXPECT_FALSE(shown(p.h(), "penalty_pop")) << "it rises and goes";
  ASSERT_TRUE(p.buyAndClose("banana"));
  // The apple was bought first and the banana second, so the banana is used from slot 2.
  p.use(2);
  p.h().step();
  EXPECT_FALSE(shown(p.h(), "penalty_pop")) << "the right item costs nothing";
  // The count covers the session so far, so staying at 1 means the right item added no error sound
  // to the one from the apple.
  EXPECT_EQ(timesPlayed(p.h(), "error"), 1);
}

TEST(Clear, CoinsFlyIntoTheBalanceWhileItCountsUp) {
  Player p(1, 1500);
  ASSERT_TRUE(p.buyAndClose("banana"));
  p.use(1);
  // The win has come by 1.5 s and the clear panel about 1.0 s later; the last 0.15 s lands early
  // in the coins' flight. A longer wait here could find the first coin already landed.
  p.h().wait(1.5 + 1.0 + 0.15);
  ASSERT_TRUE(shown(p.h(), "get_coin"));
  EXPECT_TRUE(shown(p.h(), "fly_coin1")) << "the first coin is on its way";
  p.h().wait(1.2);
  for (int n = 1; n <= 6; ++n)
    EXPECT_FALSE(shown(p.h(), "fly_coin" + std::to_string(n))) << "all landed: coin " << n;
}

TEST(Buzz, AWrongItemAndAWinAreFeltAndTheSettingSilencesBoth) {
  for (bool allowed : {true, false}) {
    Player p(1, 1500);
    std::vector<int> buzzes;
    p.h().engine().setVibrator([&](int ms) { buzzes.push_back(ms); });
    // Set before the purchases and uses, so the setting is in place for each event that could
    // buzz.
    if (!allowed) p.h().store().set("Vibration", 0);
    ASSERT_TRUE(p.buyAndClose("apple"));
    ASSERT_TRUE(p.buyAndClose("banana"));
    buzzes.clear();  // the purchases' own
    p.use(1);
    p.h().wait(1.6);
    p.use(2);
    p.h().wait(1.5 + 0.1);
    // Proves that the win happened in both rounds. Without it, the silent round could pass merely
    // because nothing took place that would buzz.
    ASSERT_EQ(I::game_goal, 1);
    if (allowed)
      EXPECT_EQ(buzzes, (std::vector<int>{60, 80})) << "the wrong item, then the win";
    else
      EXPECT_TRUE(buzzes.empty()) << "buzz off";
  }
}

TEST(FloorTwenty, TheSwattedUfoTumblesDownWhereItWas) {
  Session h({kAssets, ""});
  // The floor number and the highest floor reached are shared static state, so they are set before
  // the scene opens.
  I::stage = 20;
  I::end_stage = 20;
  h.scene("stage20");
  EXPECT_FALSE(shown(h, "ufo_down"));
  Vec3 last;
  // The cap of 60 presses, about 33 s of play at 0.55 s each, ends the loop when the taps fail to
  // win; the assertion after it then reports the failure.
  for (int presses = 0; I::game_goal != 1 && presses < 60; ++presses) {
    // Taken before each tap, since the winning tap removes the UFO and there would be nothing left
    // to ask for its position.
    last = h.engine().find("ufo")->position();
    h.tap(Target::name("ufo"));
    h.wait(0.55);
  }
  ASSERT_EQ(I::game_goal, 1);
  ASSERT_TRUE(shown(h, "ufo_down")) << "in the UFO's place";
  EXPECT_FALSE(shown(h, "ufo"));
  // These are world positions, where y grows upwards, so a smaller y than the last one seen means
  // lower down.
  EXPECT_LT(h.engine().find("ufo_down")->position().y, last.y) << "falling";
  EXPECT_GT(timesPlayed(h, "fall"), 0);
}

// ---- Best rewards ----

TEST(BestRewards, KeptAtTheClearInTheSaveBeatenOrNot) {
  struct Case {
    const char* why;
    int oldBest;  // 0: none stored
    // A value of -1 means the reward earned in this run, which is known only once the timer has
    // been read.
    int wantBest;
    bool newBest;
  };
  // Winning at once on floor 1 pays 2900 or 2800 (the whole seconds left, times 100).
  const Case cases[] = {
      {"the first clear keeps its reward, with no boast", 0, -1, false},
      {"a better reward replaces the old best", 500, -1, true},
      {"a smaller one leaves it", 3000, 3000, false},
  };
  for (const Case& c : cases) {
    Player p(1, 1500);
    // For the first case the key is left out altogether instead of being stored as 0, so it plays
    // as a save that has no best.
    if (c.oldBest > 0) p.h().store().set(best_rewards::key(1), c.oldBest);
    ASSERT_TRUE(p.buyAndClose("banana"));
    p.use(1);
    // The reward comes from the time left at the moment of the win, so it is read before the wait
    // for the clear panel.
    float left = I::second;
    p.h().wait(1.5 + 1.0 + 0.1);
    ASSERT_TRUE(shown(p.h(), "clear")) << c.why;
    // The cast drops the fraction before multiplying: 28.7 s left pays 2800, not 2870. Even the
    // highest payout, 2900, stays under the 3000 of the last case.
    int reward = int(left) * 100;
    int want = c.wantBest < 0 ? reward : c.wantBest;
    EXPECT_EQ(p.h().store().get("Best01"), want) << c.why;
    EXPECT_EQ(shown(p.h(), "new_best"), c.newBest) << c.why;
    EXPECT_EQ(p.h().store().get("Stage"), 2) << c.why << ": the same save point";
  }
}

TEST(BestRewards, AnOldSaveWithoutThemLoadsAndTheSelectScreenShowsOnlyWhatIsKept) {
  Session h({kAssets, ""});
  h.store().setMany({{"Stage", 4}, {"End_Stage", 4}, {"Money", 2000}});
  h.scene("title");
  EXPECT_EQ(I::end_stage, 4) << "no Best key: the progress loads as it is";
  // Stored after the title has loaded and before the select screen opens. Best02 is left out on
  // purpose although floor 2 is cleared, and Best09 lies beyond End_Stage 4, so each reason for
  // showing nothing has its own floor.
  h.store().setMany({{"Best01", 2900}, {"Best03", 1200}, {"Best09", 700}});
  h.tap(Target::name("Select_Btn"));
  h.step();
  ASSERT_EQ(h.engine().sceneName(), "select");
  EXPECT_TRUE(shown(h, "best01"));
  EXPECT_EQ(h.engine().find("best01_words")->text()->literal, "2900");
  EXPECT_FALSE(shown(h, "best02")) << "cleared without a best kept";
  EXPECT_TRUE(shown(h, "best03"));
  EXPECT_FALSE(shown(h, "best09")) << "a floor not reached shows nothing";
}

// ---- Menus that ask first ----

TEST(AskFirst, HomeAndResetAskAndOnlyYesDoesIt) {
  struct Case {
    const char* why;
    const char* scene;
    const char* button;
    const char* question;
    const char* answer;
    // Runs after the answer and one step, and checks what that answer alone should have changed.
    std::function<void(Session&)> expect;
  };
  const Case cases[] = {
      {"home, then leave: the title", "stage02", "Home_Btn", "Quit_Confirm", "QuitYes_Btn",
       [](Session& h) { EXPECT_EQ(h.engine().sceneName(), "title"); }},
      {"home, then stay: the floor goes on", "stage02", "Home_Btn", "Quit_Confirm", "QuitNo_Btn",
       [](Session& h) {
         EXPECT_EQ(h.engine().sceneName(), "stage02");
         EXPECT_FALSE(shown(h, "Pause_Popup"));
         EXPECT_FALSE(h.engine().paused());
       }},
      {"reset, then yes: 5000 coins", "title", "Reset_Btn", "Reset_Confirm", "ResetYes_Btn",
       [](Session& h) {
         EXPECT_EQ(I::all_money, 5000);
         // The run starts from stage 3 and 300 coins, so stage 1 and 5000 coins can only come from
         // the reset, and the untouched values in the next case only from its absence.
         EXPECT_EQ(I::stage, 1);
         EXPECT_FALSE(shown(h, "Reset_Confirm"));
       }},
      {"reset, then keep: nothing changes", "title", "Reset_Btn", "Reset_Confirm", "ResetNo_Btn",
       [](Session& h) {
         EXPECT_EQ(I::all_money, 300);
         EXPECT_EQ(I::stage, 3);
         EXPECT_FALSE(shown(h, "Reset_Confirm"));
       }},
  };
  for (const Case& c : cases) {
    Session h({kAssets, ""});
    h.store().setMany({{"Stage", 3}, {"End_Stage", 3}, {"Money", 300}});
    // The title comes first even for the floor cases, because opening it loads the saved progress
    // into the shared state. The stage is set to 2 afterwards, since loading would overwrite an
    // earlier value with the saved 3.
    h.scene("title");
    if (std::string(c.scene) != "title") {
      I::stage = 2;
      h.scene(c.scene);
    }
    h.tap(Target::name(c.button));
    h.step();
    EXPECT_EQ(h.engine().sceneName(), c.scene) << c.why << ": nothing happens before the answer";
    ASSERT_TRUE(shown(h, c.question)) << c.why;
    // The two questions hold back different things: the reset must leave the balance alone until
    // answered, and the quit must keep the floor paused.
    if (std::string(c.question) == "Reset_Confirm") {
      EXPECT_EQ(I::all_money, 300) << c.why;
      EXPECT_EQ(h.engine().find("reset_text")->text()->literal, "Your coins become 5000.")
          << c.why << ": it says what the balance becomes";
    } else {
      EXPECT_TRUE(h.engine().paused()) << c.why << ": the floor waits for the answer";
    }
    h.tap(Target::name(c.answer));
    h.step();
    c.expect(h);
  }
}

TEST(HelpPages, ATapOrASwipeTurnsToTheNextPageAndTheTimerStartsAgain) {
  Session h({kAssets, ""});
  h.scene("title");
  h.tap(Target::name("Help_Btn"));
  // Looks the object up afresh at each call, so it reports the page on display at that moment.
  auto page = [&] { return h.engine().find("help_disp")->sprite()->image().path; };
  h.wait(1.0);
  h.tap(Target::name("help_disp"));
  EXPECT_EQ(page(), "sprites/menus/help_page02.svg") << "a tap";
  // This brings the total to 3.5 s since the help opened but only 2.5 s since the tap. A timer
  // that kept running through the tap would have turned the page at 3 s and failed the next check.
  h.wait(2.5);
  EXPECT_EQ(page(), "sprites/menus/help_page02.svg") << "a full 3 s on the page turned to";
  // A leftward swipe of 450 units at constant height.
  h.drag(Target::canvas(600, 640), Target::canvas(150, 640));
  EXPECT_EQ(page(), "sprites/menus/help_page03.svg") << "a swipe";
  h.wait(3.1);
  EXPECT_EQ(page(), "sprites/menus/help_page04.svg") << "the timer still turns the pages";
}

TEST(Title, TheFirstButtonSaysPlayUntilAFloorIsCleared) {
  struct Case {
    int endStage;  // 0: a first run
    const char* label;
  };
  for (const Case& c : {Case{0, "btn_play"}, Case{1, "btn_play"}, Case{2, "btn_continue"}}) {
    Session h({kAssets, ""});
    // Skipped for 0, so a first run has no progress keys at all. An End_Stage of 1 means floor 1
    // is reached but not yet cleared, hence still "play"; 2 is the first value that proves a
    // clear.
    if (c.endStage > 0) h.store().setMany({{"Stage", c.endStage}, {"End_Stage", c.endStage}});
    h.scene("title");
    // Compares the text's key, not its wording, so the check does not depend on how the label
    // reads.
    EXPECT_EQ(h.engine().find("Start_Btn_label")->text()->key, c.label) << c.endStage;
  }
}

// ---- The ending ----

double luminance(const std::string& hex) {
  // Expects "#rrggbb": the offsets 1, 3 and 5 skip the hash and pick the red, green and blue
  // pairs. Each is scaled to 0..1 and then made linear by the sRGB curve, which is a straight line
  // near black and a power above it.
  auto channel = [&](int at) {
    double c = std::stoi(hex.substr(size_t(at), 2), nullptr, 16) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(1) + 0.7152 * channel(3) + 0.0722 * channel(5);
}

// The WCAG contrast ratio. The lighter colour goes on top, so the order of arguments does not
// matter; it runs from 1 for equal colours to 21 for black on white. For example, "#2b2233" on
// "#2ec4b6" gives about 7.0.
double contrast(const std::string& a, const std::string& b) {
  double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(EndingPictures, EveryCaptionHasItsPictureAndReadsAtFourAndAHalfToOne) {
  // The colour each label's words sit on: the main fill of the picture behind them.
  const std::map<std::string, std::string> behind = {{"sprites/menus/caption_card.svg", "#fff6e9"},
                                                     {"sprites/ui/clear_banner.svg", "#2ec4b6"},
                                                     {"sprites/menus/speech_bubble.svg", "#fff6e9"},
                                                     {"sprites/title/logo_plate.svg", "#fff6e9"},
                                                     {"sprites/ui/btn_wide.svg", "#ffc845"}};
  Json scene = Json::parse(std::ifstream(kAssets + "/scenes/ending.json"));
  int captions = 0;
  // Declared as a std::function so that the lambda can call itself. The second argument is the
  // picture of the nearest ancestor that has one, which is what a label without its own sprite is
  // drawn on.
  std::function<void(const Json&, const std::string&)> walk = [&](const Json& o,
                                                                  const std::string& under) {
    std::string image = under;
    if (o.contains("sprite"))
      image = o["sprite"].is_string() ? o["sprite"].get<std::string>()
                                      : o["sprite"]["image"].get<std::string>();
    std::string name = o.value("name", "");
    // Matches names of six characters that begin with "disp", such as disp01; a longer name with
    // the same beginning is not counted as a caption.
    if (name.size() == 6 && name.compare(0, 4, "disp") == 0) {
      ++captions;
      bool pictured = false;
      for (const Json& child : o["children"])
        pictured = pictured || child.value("name", "").compare(0, 3, "pic") == 0;
      EXPECT_TRUE(pictured) << name << " has its picture";
    }
    if (o.contains("text") && o["text"].contains("key")) {
      // A picture missing from the map fails here, before at() could throw. The assertion leaves
      // only this call of the lambda, so the object's children are skipped while its siblings are
      // still walked.
      ASSERT_EQ(behind.count(image), 1u) << name << ": on " << image;
      // Text that names no colour is judged with this dark default.
      std::string colour = o["text"].value("color", "#2b2233");
      EXPECT_GE(contrast(colour, behind.at(image)), 4.5)
          << name << ": " << colour << " on " << image;
    }
    // Passes on this object's picture, or the inherited one if it has none. A missing children key
    // yields an empty array, which ends the recursion.
    for (const Json& child : o.value("children", Json::array())) walk(child, image);
  };
  for (const Json& o : scene["objects"]) walk(o, "");
  // Guards the walk itself: if the captions were renamed or moved out of reach, the checks inside
  // would pass without having looked at one.
  EXPECT_EQ(captions, 15);
}

TEST(EndingPictures, ThePhewAppearsWithItsBanner) {
  Session h({kAssets, ""});
  I::stage = 20;
  h.scene("ending");
  h.wait(28.05);
  GameObject* banner = h.engine().find("seccess_banner");
  GameObject* words = h.engine().find("seccess_label");
  ASSERT_TRUE(banner && words);
  // Compared exactly, with no tolerance: both objects must have the same offset and scale at this
  // very moment, or the words would drift off the band.
  EXPECT_EQ(words->pose().offset.y, banner->pose().offset.y) << "the words ride on the band";
  EXPECT_EQ(words->pose().scale.x, banner->pose().scale.x);
}

}  // namespace
}  // namespace gu::test
