// Stage 11, three old women, played through its real scene: the friends' entrance under the
// start lock, each bun on them from each slot, the single bun after a shared one, and
// walkthroughs won and lost by real input.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "play.h"
#include "session/session.h"
#include "state/inisial.h"

namespace gu::test {
namespace {

using I = Inisial;

// Each test plays through real taps and drags and then reads the outcome from the static fields of
// Inisial and from the scene. Since h only borrows the session that player owns, start() renews
// both, and object pointers taken before a second start() must not be used after it.
class Stage11 : public ::testing::Test {
 protected:
  void SetUp() override { start(3000); }
  void start(int money) {
    player = std::make_unique<Player>(11, money);
    h = player->session.get();
  }
  // Takes a null from find() as not shown. object() below walks the scene's own list instead, so
  // it can reach an object that this reports as hidden.
  bool shown(const char* name) { return h->engine().find(name) != nullptr; }
  GameObject* object(const std::string& name) {
    for (auto& o : h->engine().scene()->objects())
      if (o->name() == name) return o.get();
    return nullptr;
  }
  bool flag(const char* woman, const char* name) {
    return object(woman)->animator()->getBool(name);
  }
  // Not the opposite of noneEating(): with one or two women eating both are false, so a partial
  // state fails either expectation.
  bool allEating() {
    return flag("bba", "eat_flg") && flag("bba02", "eat_flg") && flag("bba03", "eat_flg");
  }
  bool noneEating() {
    return !flag("bba", "eat_flg") && !flag("bba02", "eat_flg") && !flag("bba03", "eat_flg");
  }
  float cameraX() { return h->engine().mainCamera()->position().x; }
  // Counts the entries of one sound, so expecting 1 rules out a repeat as well as silence.
  int played(const char* sound) {
    auto p = h->engine().audio().played();
    return int(std::count(p.begin(), p.end(), sound));
  }
  void turn() { player->turn(); }
  // The friends are in and the input is free; then to the shop next door, buy, and back.
  void buy(std::initializer_list<const char*> buns) {
    // The turn button is refused while the friends walk in, so a turn before this wait would be
    // lost and the taps on the buns would miss the shop.
    h->wait(1.5);
    turn();
    for (const char* bun : buns) {
      h->tap(Target::tag(bun));
      h->tap(Target::name("GetClose_Btn"));
      h->wait(0.6);
    }
    turn();
  }
  void use(int slot) { h->drag(Target::name("item0" + std::to_string(slot)), Target::name("bba")); }
  std::unique_ptr<Player> player;
  Session* h = nullptr;
};

TEST_F(Stage11, HerFriendsWalkInAfterEightTenthsOfASecondAndTheInputIsHeldUntilTheRightOneIsIn) {
  float right = object("bba02")->position().x, left = object("bba03")->position().x;
  EXPECT_EQ(I::popup_lock, 1) << "held from the start";
  // Just short of the 0.8 s, so both friends must still be exactly where they started; hence the
  // comparisons without tolerance.
  h->wait(0.75);
  EXPECT_EQ(object("bba02")->position().x, right);
  EXPECT_EQ(object("bba03")->position().x, left);
  int frames = 0;
  while (I::popup_lock == 1 && frames++ < 120) h->step();
  ASSERT_EQ(I::popup_lock, 0);
  // The friends move in steps of 0.1 and stop on the first position past their mark. The right one
  // therefore ends from 0.5 up to but not including 0.6, and the left one above -1.5 and at most
  // -1.4.
  EXPECT_LT(object("bba02")->position().x, 0.6f) << "in place the frame the lock is freed";
  EXPECT_GE(object("bba02")->position().x, 0.5f) << "one step of 0.1 past";
  EXPECT_GT(object("bba03")->position().x, -1.5f);
  EXPECT_LE(object("bba03")->position().x, -1.4f);
  float inPlace = object("bba02")->position().x;
  I::popup_lock = 1;  // a popup opened later is not freed by her again
  h->wait(1.0);
  EXPECT_EQ(I::popup_lock, 1);
  EXPECT_EQ(object("bba02")->position().x, inPlace) << "she stays put";
}

TEST_F(Stage11, DuringTheEntranceTheShopTheTurnButtonAndTheHintAllWait) {
  struct Case {
    const char* why;
    std::function<void()> act;
    std::function<bool()> refused;
  };
  // The lambdas capture the fixture and not the session, so they act on the session that start()
  // has just made for their case.
  const Case cases[] = {
      {"a tap on the shop",
       [this] {
         // The turn button is itself refused at this time, so the camera is put at the shop
         // directly; otherwise the tap would find no bun and prove nothing.
         h->engine().mainCamera()->setPosition({7.6f, 0, -10});
         h->tap(Target::tag("man01"));
       },
       [this] { return I::all_money == 3000 && !shown("Get_Popup"); }},
      {"the turn button", [this] { h->tap(Target::name("Turn_Button")); },
       [this] { return cameraX() < -0.1f; }},
      {"the hint button", [this] { h->tap(Target::name("Hint_Btn")); },
       [this] { return !shown("Hint_Popup"); }},
  };
  for (const Case& c : cases) {
    start(3000);
    // Well inside the 0.8 s before the friends move, so the input lock is still on.
    h->wait(0.3);
    c.act();
    h->step(5);
    EXPECT_TRUE(c.refused()) << c.why;
  }
}

TEST_F(Stage11, EachBunFromEachSlotFeedsAllThreeOrStartsTheFight) {
  struct Case {
    const char* bun;
    int slot;
    bool fight;
  };
  // The outcome hangs on the bun and not on the slot: man01 starts the fight from all three slots,
  // man02 and man03 feed everyone from all three.
  const Case cases[] = {{"man01", 1, true},  {"man01", 2, true},  {"man01", 3, true},
                        {"man02", 1, false}, {"man02", 2, false}, {"man02", 3, false},
                        {"man03", 1, false}, {"man03", 2, false}, {"man03", 3, false}};
  for (const Case& c : cases) {
    // 3000 pays for a full set: man01 costs 300 and the other two 1100 together, as the
    // walkthroughs below show.
    start(3000);
    // The slots before this one get the other buns first, so this bun lands in its slot.
    std::vector<std::string> order;
    // For man03 in slot 3 this queues man01 and man02 first. For man01 in slot 2 it skips man01
    // itself, queues man02 and stops. For slot 1 it queues nothing.
    for (const char* other : {"man01", "man02", "man03"})
      if (other != std::string(c.bun) && int(order.size()) < c.slot - 1) order.push_back(other);
    order.push_back(c.bun);
    h->wait(1.5);
    turn();
    for (const std::string& bun : order) {
      h->tap(Target::tag(bun));
      h->tap(Target::name("GetClose_Btn"));
      h->wait(0.6);
    }
    turn();
    std::string why = std::string(c.bun) + " from slot " + std::to_string(c.slot);
    ASSERT_EQ(c.slot == 1 ? I::item01 : c.slot == 2 ? I::item02 : I::item03, c.bun) << why;
    // Read before the drag, because the countdown keeps running while the bun is carried.
    float before = I::second;
    use(c.slot);
    EXPECT_FALSE(shown(("item0" + std::to_string(c.slot)).c_str())) << why;
    if (c.fight) {
      EXPECT_TRUE(flag("bba", "battle_flg")) << why;
      EXPECT_FALSE(shown("bba02")) << why;
      EXPECT_FALSE(shown("bba03")) << why;
      EXPECT_EQ(I::time_stop, 1) << why;
      EXPECT_EQ(played("sounds/stage11_brawl.json"), 1) << why;
    } else {
      EXPECT_TRUE(allEating()) << why;
      // The drag takes about ten frames, or 0.17 s, so a shared bun lowers the time by about 5.17
      // s in all. The 0.1 tolerance allows six frames either way.
      EXPECT_NEAR(I::second, before - 5.0f - 10 / 60.0f, 0.1f) << why << ": 5 s off";
      EXPECT_EQ(played("sounds/stage11_munch.json"), 1) << why;
    }
  }
}

TEST_F(Stage11, ASharedBunEndsAfterOneSecondForAllThreeAndLowersItsSlotsFlag) {
  buy({"man02"});
  use(1);
  ASSERT_EQ(I::item01_interval, 1);
  // The waits of 0.9 s and 0.15 s bracket the end of the meal at 1.0 s, so ending early and ending
  // late both fail.
  h->wait(0.9);
  EXPECT_TRUE(allEating()) << "still eating at 0.9 s";
  EXPECT_EQ(I::item01_interval, 1);
  h->wait(0.15);
  EXPECT_EQ(I::item01_interval, 0) << "the first woman lowers it after 1.0 s";
  EXPECT_TRUE(noneEating()) << "and the three stop together";
  EXPECT_EQ(I::game_goal, 0);
  EXPECT_EQ(h->dump()["log"].back(), "アイテム01");
}

TEST_F(Stage11, TheSingleBunAfterASharedOneStillWinsWithTheTimeAtItsUse) {
  buy({"man03", "man01"});
  use(1);
  h->wait(0.5);
  // The drag ends about 0.67 s into the first meal, so it is refused and the bun stays in its
  // slot. The next 0.6 s carry the clock past 1 s, after which the same drag works.
  use(2);
  EXPECT_TRUE(shown("item02")) << "refused while the shared bun is eaten";
  h->wait(0.6);
  EXPECT_TRUE(noneEating());
  use(2);
  ASSERT_TRUE(flag("bba", "battle_flg"));
  // The fight has stopped the countdown, so the time read here is the time that gets paid.
  float left = I::second;
  int money = I::all_money;
  h->wait(0.95);
  EXPECT_EQ(I::game_goal, 0);
  h->wait(0.1);
  ASSERT_EQ(I::game_goal, 1) << "1 s after the use";
  EXPECT_EQ(played("sounds/manuke.json"), 1);
  h->wait(1.1);
  EXPECT_TRUE(shown("clear"));
  EXPECT_EQ(I::second, left);
  // The fraction of a second is dropped before multiplying: 20.8 s left would pay 2000.
  EXPECT_EQ(I::all_money, money + int(left) * 100);
}

TEST_F(Stage11, ASlotIsRefusedAtTheShopOrWhenTooPoorTheBunStaysOnSale) {
  buy({"man01"});
  turn();
  ASSERT_GT(cameraX(), 7.5f);
  use(1);
  EXPECT_TRUE(shown("item01")) << "not from the shop side";
  EXPECT_FALSE(flag("bba", "battle_flg"));
  // Enough for man01 at 300 but not for man02, so the refusal comes from the price and not from an
  // empty purse.
  start(400);
  h->wait(1.5);
  turn();
  h->tap(Target::tag("man02"));
  EXPECT_TRUE(shown("Error_Popup"));
  EXPECT_EQ(I::time_stop, 1);
  EXPECT_EQ(I::all_money, 400);
  EXPECT_TRUE(shown("man02"));
}

TEST(Walkthrough11, WonWithTheSingleCheapBun) {
  Player p(11, 1500);
  p.h().wait(1.5);  // her friends walk in
  p.turn();
  p.buyAndClose("man01");
  p.turn();
  // Dropped on bba02, where the fixture's use() drops on bba: the friends take the bun too.
  p.h().drag(Target::name("item01"), Target::name("bba02"));
  // Valid only after the drag, once the fight holds the countdown still; an earlier reading could
  // be a second too high.
  int reward = int(I::second) * 100;
  p.h().wait(1.1);
  ASSERT_EQ(I::game_goal, 1);
  p.expectClearedThenNext(1200, reward);
}

TEST(Walkthrough11, LostFeedingThemTheSharedBunsUntilTheTimeRunsOut) {
  Player p(11, 1500);
  p.h().wait(1.5);
  p.turn();
  p.buyAndClose("man02");
  p.buyAndClose("man03");
  p.turn();
  p.use(1);
  // Outlasts the 1 s meal; a second bun used earlier would be refused and the 5 s it costs would
  // not come off.
  p.h().wait(1.2);
  p.use(2);
  p.h().wait(30.0);
  ASSERT_EQ(p.scene(), "gameover");
  // 1500 less the 1100 for both buns. Losing gives no refund and no reward.
  EXPECT_EQ(p.h().store().get("Money"), 400);
}

}  // namespace
}  // namespace gu::test
