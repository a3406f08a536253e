// A save whose values are out of range is used only after each is brought into range: clamped
// (coins, floors) or dropped (switches, the language), said in one log line, and the rest of the
// save kept. Played from the title through the real Continue button, as a player would.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "app/temp_dir.h"
#include "session/session.h"
#include "state/inisial.h"

namespace gu::test {
namespace {

const std::string kAssets = std::string(GOINGUP_SOURCE_DIR) + "/assets";

// Each case is played in two starts on the same folder. The first reads the faulty file and goes
// through Continue, the second must find the store already mended. The expected map serves both,
// so a mended save has to come through a second start unchanged.
TEST(SavedRanges, AValueOutOfRangeIsClampedOrDroppedAndTheRestOfTheSaveIsKept) {
  struct Case {
    const char* why;
    const char* file;
    std::map<std::string, int> kept;  // the store after the start
    const char* said;                 // part of the one log line; "" for none
    const char* scene;                // after Continue
    int money;                        // coins in play after Continue
  };
  // The values sit on and around the limits: coins run from 0 to 99999, floors from 1 to 20,
  // switches are 0 or 1. A floor can be mended twice: with Stage 4 and End_Stage 0 the line says
  // "End_Stage 0 made 1", yet the store ends with 4, because the highest floor is also raised to a
  // Stage ahead of it, as 6 becomes 9 for Stage 9. Continue opens the highest floor, so Stage 5
  // with End_Stage 7 leads to stage07.
  const Case cases[] = {
      {"coins below nothing",
       R"({"Stage": 3, "End_Stage": 3, "Money": -1})",
       {{"Stage", 3}, {"End_Stage", 3}, {"Money", 0}},
       "Money -1 made 0",
       "stage03",
       0},
      {"the smallest integer",
       R"({"Stage": 3, "End_Stage": 3, "Money": -2147483648})",
       {{"Stage", 3}, {"End_Stage", 3}, {"Money", 0}},
       "Money -2147483648 made 0",
       "stage03",
       0},
      {"a billion coins",
       R"({"Stage": 3, "End_Stage": 3, "Money": 1000000000})",
       {{"Stage", 3}, {"End_Stage", 3}, {"Money", 99999}},
       "Money 1000000000 made 99999",
       "stage03",
       99999},
      {"one past the counter",
       R"({"Stage": 3, "End_Stage": 3, "Money": 100000})",
       {{"Stage", 3}, {"End_Stage", 3}, {"Money", 99999}},
       "Money 100000 made 99999",
       "stage03",
       99999},
      {"a highest floor of 0 is no first run: the coins stay",
       R"({"Stage": 4, "End_Stage": 0, "Money": 300})",
       {{"Stage", 4}, {"End_Stage", 4}, {"Money", 300}},
       "End_Stage 0 made 1",
       "stage04",
       300},
      {"a negative stage",
       R"({"Stage": -5, "End_Stage": 2, "Money": 300})",
       {{"Stage", 1}, {"End_Stage", 2}, {"Money", 300}},
       "Stage -5 made 1",
       "stage02",
       300},
      {"floors past the last",
       R"({"Stage": 99, "End_Stage": 99, "Money": 300})",
       {{"Stage", 20}, {"End_Stage", 20}, {"Money", 300}},
       "Stage 99 made 20",
       "stage20",
       300},
      {"a stage ahead of the highest reached",
       R"({"Stage": 9, "End_Stage": 6, "Money": 300})",
       {{"Stage", 9}, {"End_Stage", 9}, {"Money", 300}},
       "End_Stage 6 made 9",
       "stage09",
       300},
      {"switches and the language that are neither 0 nor 1",
       R"({"Stage": 2, "End_Stage": 2, "Money": 50, "Music": 7, "Sound": -1, "Vibration": 2,
           "Language": 5})",
       {{"Stage", 2}, {"End_Stage", 2}, {"Money", 50}},
       "Music 7 dropped; Sound -1 dropped; Vibration 2 dropped; Language 5 dropped",
       "stage02",
       50},
      {"the assists and a floor's slower-clock mark that are neither 0 nor 1",
       R"({"Stage": 2, "End_Stage": 2, "Money": 50, "Assist_Clock": 3, "Assist_Tap": 1,
           "Reduced_Motion": -1, "Assist_Clock02": 9, "Assist_Clock01": 1})",
       {{"Stage", 2}, {"End_Stage", 2}, {"Money", 50}, {"Assist_Tap", 1}, {"Assist_Clock01", 1}},
       "Assist_Clock 3 dropped; Reduced_Motion -1 dropped; Assist_Clock02 9 dropped",
       "stage02",
       50},
      {"a save in range is used as it is",
       R"({"Stage": 5, "End_Stage": 7, "Money": 99999, "Music": 0, "Language": 1})",
       {{"Stage", 5}, {"End_Stage", 7}, {"Money", 99999}, {"Music", 0}, {"Language", 1}},
       "",
       "stage07",
       99999},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::string store = dir.create("goingup-ranges");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before a Session reads it.
    std::ofstream(store + "/progress.json") << c.file;
    {
      // The inner block ends this session before the next one opens the same folder.
      Session h({kAssets, store});
      // The whole map is compared, so a dropped key must be absent, not merely reset, and no
      // default may be added to the store.
      EXPECT_EQ(h.store().all(), c.kept) << c.why;
      const auto& lines = h.log().lines();
      if (*c.said) {
        // ASSERT, not EXPECT, because the lines below index lines[0].
        ASSERT_EQ(lines.size(), 1u) << c.why;
        EXPECT_NE(lines[0].find(c.said), std::string::npos) << c.why << ": " << lines[0];
        EXPECT_NE(lines[0].find("the rest of the save is kept"), std::string::npos) << lines[0];
      } else {
        // The message after a passing check is not evaluated, so lines[0] is read only when there
        // is a line.
        EXPECT_TRUE(lines.empty()) << c.why << ": " << lines[0];
      }
      h.scene("title");
      h.tap(Target::name("Start_Btn"));
      h.step();
      EXPECT_EQ(h.engine().sceneName(), c.scene) << c.why;
      // all_money is static and belongs to no session, so it is read before another session
      // starts.
      EXPECT_EQ(Inisial::all_money, c.money) << c.why;
    }
    // What was mended is what the next start reads, and it says nothing more.
    Session again({kAssets, store});
    EXPECT_EQ(again.store().all(), c.kept) << c.why << ": on the next start";
    EXPECT_TRUE(again.log().lines().empty()) << c.why << ": " << again.log().lines()[0];
    // The backup may not exist; std::remove then just returns an error, which is ignored.
    std::remove((store + "/progress.json").c_str());
    std::remove((store + "/progress.json.bak").c_str());
  }
}

}  // namespace
}  // namespace gu::test
