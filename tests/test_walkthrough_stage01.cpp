// Stage 1 played as a player would, through taps and drags on the real scenes.
#include <gtest/gtest.h>

#include "app/temp_dir.h"
#include "session/session.h"
#include "state/inisial.h"
#include "support.h"

namespace gu::test {
namespace {

using I = Inisial;
// Plays stage 1 from the title by buying items, dragging them from their slots onto bba and
// letting the clock run. The three tests cover a win kept across two Sessions, a loss by time-out
// with a retry, and the time that wrong items cost. Money and seconds are read from the Inisial
// statics, which belong to no Session, so each test opens the title before it relies on them.
const std::string kAssets = std::string(GOINGUP_SOURCE_DIR) + "/assets";

bool shown(Session& h, const char* name) {
  return h.engine().find(name) != nullptr;
}

void buyAndClose(Session& h, const char* tag) {
  h.tap(Target::tag(tag));
  ASSERT_TRUE(shown(h, "Get_Popup")) << "bought " << tag;
  h.tap(Target::name("GetClose_Btn"));
  h.wait(0.6);
}

TEST(Walkthrough1, FromTheTitleWinStageOneAndKeepTheProgressAcrossARestart) {
  TempDir store;
  std::string dir = store.create("goingup-walk");
  {
    // This Session ends with the block, before the second one opens the same dir; the TempDir is
    // declared outside and outlives both.
    Session h({kAssets, dir});
    h.scene("title");
    EXPECT_EQ(I::stage, 1) << "first run";
    EXPECT_EQ(I::all_money, 1500);
    h.tap(Target::name("Start_Btn"));
    h.step();
    ASSERT_EQ(h.engine().sceneName(), "stage01");
    buyAndClose(h, "banana");
    EXPECT_EQ(I::all_money, 1400);
    h.drag(Target::name("item01"), Target::name("bba"));
    // Read straight after the drag, because the clock is paused from the banana's release and the
    // reward is counted from this value.
    float left = I::second;
    h.wait(1.5 + 1.0 + 0.1);
    EXPECT_TRUE(shown(h, "clear"));
    EXPECT_TRUE(shown(h, "next_btn"));
    // Part seconds are dropped before multiplying: 28.7 seconds left would pay 2800, not 2870.
    int reward = int(left) * 100;
    EXPECT_EQ(I::all_money, 1400 + reward);
    EXPECT_EQ(h.store().get("Stage"), 2);
    EXPECT_EQ(h.store().get("End_Stage"), 2);
    EXPECT_EQ(h.store().get("Money"), 1400 + reward);
    h.tap(Target::name("next_btn"));
    h.step();
    EXPECT_EQ(h.engine().sceneName(), "stage02");
  }
  Session again({kAssets, dir});
  again.scene("title");
  EXPECT_EQ(I::stage, 2) << "read back from the store after a restart";
  EXPECT_EQ(I::end_stage, 2);
  again.tap(Target::name("Start_Btn"));
  again.step();
  EXPECT_EQ(again.engine().sceneName(), "stage02");
}

TEST(Walkthrough1, LoseByTimeOutThenRetryWithTheFlagsCleared) {
  Session h({kAssets, ""});
  h.scene("title");
  h.tap(Target::name("Start_Btn"));
  h.step();
  buyAndClose(h, "apple");
  h.drag(Target::name("item01"), Target::name("bba"));
  // Longer than the 30 seconds a stage starts with, so the clock runs out whatever was spent on
  // shopping.
  h.wait(31);
  ASSERT_EQ(h.engine().sceneName(), "gameover");
  EXPECT_EQ(h.dump()["objects"]["BackGround"]["sprite"], "sprites/gameover/no01.svg");
  h.tap(Target::name("Retry_Btn"));
  h.step();
  ASSERT_EQ(h.engine().sceneName(), "stage01");
  const auto fields = stageResetFieldsToCheck();
  for (size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(*fields[i], 0) << "field " << i;
  EXPECT_EQ(I::item_num, 0);
  EXPECT_EQ(I::item01, "apple") << "the old slot string stays, ignored while item_num is 0";
  EXPECT_TRUE(shown(h, "apple")) << "on sale again";
  // The step after the retry tap has already run one frame of 1/60 second off the full 30.
  EXPECT_NEAR(I::second, 30 - 1.0f / 60, 1e-4);
}

TEST(Walkthrough1, AppleThenOnionThenBananaCostsTenSeconds) {
  Session h({kAssets, ""});
  h.scene("title");
  h.tap(Target::name("Start_Btn"));
  h.step();
  // The buying order fills the slots, so item01 to item03 hold apple, onion and banana for the
  // drags below. Together they cost 300, leaving 1200 of the first 1500.
  for (const char* t : {"apple", "onion", "banana"}) buyAndClose(h, t);
  float start = I::second;
  for (int slot = 1; slot <= 3; ++slot) {
    h.drag(Target::name("item0" + std::to_string(slot)), Target::name("bba"));
    if (slot < 3) h.wait(1.55);
  }
  // Running time also passed: two waits for the reactions, and the drags (12 frames each; the
  // banana's release frame is already paused).
  float ran = 2 * 1.55f + 35 / 60.0f;
  // Three drags of 12 frames less the paused one make 35 frames, so ran is 3.1 + 0.583 and the
  // expected drop is about 13.68 seconds. The tolerance of 0.05 is three frames.
  EXPECT_NEAR(start - I::second, 10 + ran, 0.05f);
  h.wait(2.7);
  EXPECT_TRUE(shown(h, "clear"));
  // From 30 seconds the penalty of 10 leaves at most 20, and the running time takes it below that,
  // so the whole seconds cannot exceed 19.
  EXPECT_LE(I::all_money - 1200, 1900) << "the reward is at most 1900";
  EXPECT_EQ(I::all_money - 1200, int(I::second) * 100);
}

}  // namespace
}  // namespace gu::test
