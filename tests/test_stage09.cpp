// Stage 9, the capsule machine, played through its real scene: three paid turns into the three
// slots, the free fourth that lets out the giant capsule, the camera following it back, and
// walkthroughs won and lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/anim/animator.h"
#include "play.h"
#include "session/session.h"
#include "stages/stage09/stage09.h"
#include "state/inisial.h"
#include "wide_stage.h"

namespace gu::test {
namespace {

using I = Inisial;

// One turn of the machine, and its popup closed until the lock is free again.
void play(Player& p) {
  p.buyAndClose("gacha");
}

// The looks a capsule can have. As a set it serves to test a single look and to compare with
// everything seen in several games.
const std::set<std::string> kLooks = {
    "sprites/stage09/capsule01.svg", "sprites/stage09/capsule02.svg",
    "sprites/stage09/capsule03.svg", "sprites/stage09/capsule04.svg"};

// Unlike a new game, a test here begins with the camera already turned to the machine. 2000 coins
// pay for three turns and leave the 500 that the fourth one asks for.
class Stage09 : public ::testing::Test {
 protected:
  void SetUp() override { start(2000); }
  void start(int money) {
    player = std::make_unique<Player>(9, money);
    h = player->session.get();
    turn();
  }
  bool shown(const char* name) { return h->engine().find(name) != nullptr; }
  GameObject& object(const char* name) { return *h->engine().find(name); }
  float cameraX() { return h->engine().mainCamera()->position().x; }
  std::vector<std::string> log() { return h->dump()["log"].get<std::vector<std::string>>(); }
  int timesPlayed(const std::string& sound) {
    auto played = h->engine().audio().played();
    return int(std::count(played.begin(), played.end(), sound));
  }
  void turn() { gu::test::turn(*h); }
  // The full name is needed: inside the class the plain name means this method, which would hide
  // the free function.
  void play() { gu::test::play(*player); }
  // The capsule in slot 1..3, as the slot image shows it.
  std::string look(int slot) {
    // Slots count from 1 and the array from 0, so only 1 to 3 are valid.
    const char* names[] = {"item01", "item02", "item03"};
    return object(names[slot - 1]).sprite()->image().path;
  }
  std::unique_ptr<Player> player;
  Session* h = nullptr;
};

TEST_F(Stage09, EachOfTheFirstThreeTurnsCostsFiveHundredAndFillsTheNextSlot) {
  for (int n = 1; n <= 3; ++n) {
    // Tapped directly instead of through play(), because the checks below need the popup still
    // open.
    h->tap(Target::tag("gacha"));
    EXPECT_EQ(I::all_money, 2000 - 500 * n) << "turn " << n;
    EXPECT_EQ(I::item_num, n) << "turn " << n;
    EXPECT_TRUE(shown("Get_Popup")) << "turn " << n;
    EXPECT_EQ(I::popup_lock, 1) << "turn " << n;
    EXPECT_EQ(I::time_stop, 0) << "turn " << n << ": the countdown runs under the popup";
    // The look is drawn at random, so the test asks for one of the four, and then that the popup
    // shows the same one as the slot.
    EXPECT_TRUE(kLooks.count(look(n))) << "turn " << n << ": " << look(n);
    EXPECT_EQ(object("Item").sprite()->image().path, look(n)) << "turn " << n;
    EXPECT_TRUE(shown("item_back")) << "turn " << n;
    EXPECT_TRUE(shown("gacha")) << "turn " << n << ": the machine stays";
    EXPECT_EQ(timesPlayed("sounds/stage09_gacha.json"), n) << "turn " << n;
    h->tap(Target::name("GetClose_Btn"));
    // The input lock outlasts the tap on the close button; without this wait the next turn would
    // be dropped.
    h->wait(0.6);
  }
  auto lines = log();
  // Only the last three lines are compared, as other taps may have logged before them. Each turn
  // logs the number of capsules held before it, hence 0, 1, 2.
  EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
            (std::vector<std::string>{"0", "1", "2"}));
  EXPECT_TRUE(I::item01.empty()) << "no item name is written on this stage";
}

TEST_F(Stage09, ATapUnderThePurchasePopupIsDropped) {
  h->tap(Target::tag("gacha"));
  // The popup from the first turn holds the input lock, so neither a second 500 coins nor a second
  // slot may go.
  h->tap(Target::tag("gacha"));
  EXPECT_EQ(I::all_money, 1500);
  EXPECT_EQ(I::item_num, 1);
}

TEST_F(Stage09, TheLooksAreDrawnAtRandomAndAllFourTurnUp) {
  std::set<std::string> seen;
  // Stops as soon as all four have been seen, and after 8 games of three capsules, 24 draws, at
  // the latest.
  for (int run = 0; run < 8 && seen.size() < 4; ++run) {
    start(2000);
    // Comes after start(), which builds a new engine. Seeding with the run number makes each game
    // draw the same looks whenever the test is run.
    h->engine().random().reseed(uint64_t(run));
    for (int n = 1; n <= 3; ++n) play();
    for (int n = 1; n <= 3; ++n) seen.insert(look(n));
  }
  EXPECT_EQ(seen, kLooks);
}

TEST_F(Stage09, TheFourthTurnIsFreeAndLetsOutTheGiantCapsule) {
  // Fills the three slots, which is what makes the next turn the free one: 2000 - 3 * 500 leaves
  // 500.
  for (int n = 1; n <= 3; ++n) play();
  ASSERT_EQ(I::all_money, 500);
  h->tap(Target::tag("gacha"));
  float left = I::second;
  EXPECT_EQ(I::all_money, 500) << "no coins for the fourth";
  EXPECT_TRUE(shown("capsele"));
  EXPECT_FALSE(shown("Get_Popup"));
  EXPECT_EQ(timesPlayed("sounds/stage09_gacha.json"), 3) << "no sound for the fourth";
  EXPECT_EQ(I::item01_interval, 1);
  EXPECT_EQ(I::popup_lock, 1);
  EXPECT_EQ(I::time_stop, 1);
  EXPECT_EQ(log().back(), "3");
  h->wait(0.5);
  EXPECT_EQ(I::second, left) << "the countdown stopped at the fourth tap";
  // The log serves as a witness: an accepted turn adds a line, so an unchanged length shows that
  // the tap never reached that point.
  size_t lines = log().size();
  h->tap(Target::tag("gacha"));
  EXPECT_EQ(log().size(), lines) << "the machine takes no more turns";
}

TEST_F(Stage09, TheFourthTurnNeedsFiveHundredCoinsAllTheSame) {
  start(1500);
  // Three turns use up all 1500 coins. The fourth takes nothing, but it still looks for 500 in the
  // purse before it starts.
  for (int n = 1; n <= 3; ++n) play();
  ASSERT_EQ(I::all_money, 0);
  h->tap(Target::tag("gacha"));
  EXPECT_TRUE(shown("Error_Popup"));
  EXPECT_FALSE(shown("capsele"));
  EXPECT_EQ(I::item01_interval, 0);
  EXPECT_EQ(I::time_stop, 1) << "the not-enough-coins popup pauses the countdown";
}

TEST_F(Stage09, TheCapsuleRollsToHerTheCameraFollowsAndTheStageIsWonWhenItReachesHer) {
  for (int n = 1; n <= 3; ++n) play();
  h->tap(Target::tag("gacha"));
  float left = I::second;
  float startX = object("capsele").position().x;
  // 30 frames at 0.08 make 2.4 units in half a second, still within the second for which the
  // camera waits.
  h->step(30);
  EXPECT_NEAR(object("capsele").position().x, startX - 30 * 0.08f, 1e-3);
  EXPECT_GT(cameraX(), 7.5f) << "the camera waits for a second";
  int frames = 30;
  // Steps one frame at a time so that the loop ends in the very frame that hides the capsule; the
  // goal is checked with no frame in between. The cap of 400 ends it if the capsule never arrives.
  while (shown("capsele") && frames < 400) {
    h->step();
    ++frames;
  }
  ASSERT_FALSE(shown("capsele"));
  EXPECT_EQ(I::game_goal, 1) << "in the frame the capsule reaches her";
  EXPECT_TRUE(object("bba").animator()->getBool("capsele_flg"));
  EXPECT_EQ(timesPlayed("sounds/stage09_capsule.json"), 1);
  EXPECT_EQ(I::item01_interval, 0);
  // Long enough for the clear screen and for the rest of the pan, which may still be running when
  // the goal is set.
  h->wait(1.1);
  EXPECT_LT(cameraX(), -0.11f) << "the pan goes all the way back, also after the clear";
  // Read from the dump because the button is hidden by now, and object() works only for what
  // find() returns.
  EXPECT_EQ(h->dump()["objects"]["Turn_Button"]["sprite"], "sprites/ui/btn_turn_right.svg")
      << "ready to turn right again (hidden with the rest of the stage at the clear)";
  EXPECT_TRUE(shown("clear"));
  EXPECT_EQ(I::all_money, 500 + int(left) * 100);
  EXPECT_EQ(I::stage, 10);
}

TEST_F(Stage09, OnceTheStageIsDecidedTheMachineTakesNoTurn) {
  // Pointers to the two statics let one loop body set either of them.
  for (int* decided : {&I::game_goal, &I::game_over}) {
    start(2000);
    *decided = 1;
    h->tap(Target::tag("gacha"));
    EXPECT_EQ(I::all_money, 2000);
    EXPECT_EQ(I::item_num, 0);
    EXPECT_FALSE(shown("Get_Popup"));
  }
}

TEST(Walkthrough09, WonByThreeTurnsAndAFreeFourth) {
  Player player(9, 2000);
  Session& h = player.h();
  turn(h);
  for (int n = 1; n <= 3; ++n) play(player);
  h.tap(Target::tag("gacha"));
  // Enough for the capsule's roll and the second or so until the clear screen brings its Next
  // button.
  h.wait(3.5);
  EXPECT_EQ(I::game_goal, 1);
  EXPECT_TRUE(h.engine().find("next_btn"));
  EXPECT_EQ(I::stage, 10);
  EXPECT_EQ(h.store().get("Stage"), 10);
  // The Next button is tapped in the same way as a shop item, so the coins are compared before and
  // after.
  int paid = I::all_money;
  h.tap(Target::name("next_btn"));
  h.step();
  EXPECT_EQ(I::all_money, paid) << "Next on the clear screen buys nothing";
  EXPECT_EQ(h.engine().sceneName(), "stage10");
}

TEST(Walkthrough09, LostByTimeOutWhenTheFourthTurnFindsNoCoins) {
  Player player(9, 1500);
  Session& h = player.h();
  turn(h);
  for (int n = 1; n <= 4; ++n) {
    h.tap(Target::tag("gacha"));
    // Three turns bring the 1500 coins to 0, so the fourth tap opens the other popup, which has
    // its own close button.
    h.tap(Target::name(n < 4 ? "GetClose_Btn" : "ErrorClose_Btn"));
    h.wait(0.6);
  }
  // The countdown was paused under the last popup, so the loss also shows that closing it lets
  // time run again.
  h.wait(30);
  EXPECT_EQ(h.engine().sceneName(), "gameover");
  EXPECT_EQ(I::all_money, 0);
}

TEST(Walkthrough09, LostByTimeOutWhenNothingIsDone) {
  Player player(9, 2000);
  Session& h = player.h();
  h.wait(30.1);
  EXPECT_EQ(h.engine().sceneName(), "gameover");
}

}  // namespace
}  // namespace gu::test
