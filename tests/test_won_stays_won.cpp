// A floor once won stays won, played through taps and drags: a popup opened during the winning
// reaction gives back only what it took, the winning move decides the floor for the shop, the
// slots and the turn button, the doors close in view, one reaction look shows at a time, a
// press off the canvas reaches nothing and a plain tap on a slot uses nothing.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "play_wide.h"
#include "stage/scroll_side.h"
#include "stages/stage20/stage20.h"
#include "state/input_lock.h"

namespace gu::test {
namespace {

using I = Inisial;

// How a floor is brought to its winning move, and the move itself.
struct WinningMove {
  int stage;
  std::function<void(Player&)> before;
  std::function<void(Player&)> move;
};

void tapTimes(Player& p, const char* tag, int times) {
  for (int i = 0; i < times; ++i) p.h().tap(Target::tag(tag));
}

const std::vector<WinningMove>& winningMoves() {
  static const std::vector<WinningMove> moves = {
      {1, [](Player& p) { p.buyAndClose("banana"); }, [](Player& p) { p.use(1); }},
      {2, [](Player& p) { p.buyAndClose("rope"); }, [](Player& p) { p.use(1); }},
      {3,
       [](Player& p) {
         p.buyAndClose("beach");
         p.buyAndClose("heal");
         p.use(1);
         p.h().wait(1.6);
       },
       [](Player& p) { p.use(2); }},
      {4,
       [](Player& p) {
         p.buyAndClose("wax");
         p.buyAndClose("mop");
         p.use(1);
       },
       [](Player& p) { p.use(2); }},
      {6,
       [](Player& p) {
         turn(p);
         p.buyAndClose("dog_food");
         p.buyAndClose("dog_food02");
         turn(p);
         p.use(1);
         p.h().wait(2.0);
       },
       [](Player& p) { p.use(2); }},
      {7,
       [](Player& p) {
         p.h().tap(Target::tag("answer02"));
         p.h().wait(3.1);
       },
       [](Player& p) { p.h().tap(Target::tag("answer01")); }},
      {8,
       [](Player& p) {
         tapTimes(p, "wara02", 3);
         turn(p);
         tapTimes(p, "wara", 2);
       },
       [](Player& p) { tapTimes(p, "wara", 1); }},
      {9,
       [](Player& p) {
         turn(p);
         for (int n = 0; n < 3; ++n) p.buyAndClose("gacha");
       },
       [](Player& p) { p.h().tap(Target::tag("gacha")); }},
      {11,
       [](Player& p) {
         p.h().wait(1.5);
         turn(p);
         p.buyAndClose("man01");
         turn(p);
       },
       [](Player& p) { useAt(p, 1, Target::name("bba02")); }},
      {14,
       [](Player& p) {
         turn(p);
         p.buyAndClose("stone");
         turn(p);
       },
       [](Player& p) { useAt(p, 1, Target::name("bba01")); }},
  };
  return moves;
}

// A popup the player can open during the reaction, and its close button.
struct Popup {
  const char* button;
  const char* popup;
  const char* close;
};
const Popup kPopups[] = {{"Hint_Btn", "Hint_Popup", "HintClose_Btn"},
                         {"Coin_Btn", "CoinGet_Popup", "CoinClose_Btn"}};

// Steps until the clear screen shows (or the floor is left); false if it never does.
bool untilClear(Player& p, double seconds) {
  std::string scene = p.scene();
  for (int i = 0; i < int(seconds * 60); ++i) {
    if (p.shown("clear") || p.scene() != scene) return p.shown("clear");
    p.h().step();
  }
  return p.shown("clear");
}

TEST(WonStaysWon, APopupDuringTheWinningReactionLosesNothing) {
  for (const WinningMove& w : winningMoves()) {
    for (const Popup& popup : kPopups) {
      SCOPED_TRACE("floor " + std::to_string(w.stage) + ", " + popup.button);
      Player p(w.stage, 2000);
      w.before(p);
      I::second = 1.9f;  // a little time left for the winning move
      w.move(p);
      ASSERT_EQ(I::goal_move, 1) << "the move decides the floor";
      float left = I::second;
      int money = I::all_money;
      p.h().wait(0.1);
      p.h().tap(Target::name(popup.button));
      if (p.shown(popup.popup)) p.h().tap(Target::name(popup.close));
      p.h().wait(0.6);  // past the delayed unlock
      ASSERT_TRUE(untilClear(p, 12.0)) << "still won, in " << p.scene();
      EXPECT_EQ(I::all_money, money + int(left) * 100) << "the reward is unchanged";
    }
  }
}

TEST(WonStaysWon, APopupOverFloor19sLitEyeLeavesTheLockHeldAndTheFloorWon) {
  Player p(19, 1500);
  turn(p);
  p.buyAndClose("big_light");
  useAt(p, 1, Target::name("et_eye"));
  ASSERT_EQ(I::popup_lock, 1);
  p.h().tap(Target::name("Coin_Btn"));  // refused under the lock: the refusal popup
  ASSERT_TRUE(p.shown("CoinGet_Popup"));
  p.h().tap(Target::name("CoinClose_Btn"));
  p.h().wait(0.6);
  EXPECT_EQ(I::popup_lock, 1) << "the eye's lock is the eye's to release";
  EXPECT_EQ(I::time_stop, 0) << "the popup's pause is gone";
  p.h().wait(14.0);
  EXPECT_EQ(I::game_goal, 1);
}

TEST(WonStaysWon, TheShopSellsNothingDuringTheGoalItemsReaction) {
  struct Case {
    int stage;
    const char* goal;
    const char* other;
  };
  for (const Case& c : {Case{2, "rope", "tape"}, Case{3, "heal", "beach"}, Case{4, "mop", "wax"}}) {
    SCOPED_TRACE(c.stage);
    Player p(c.stage, 2000);
    ASSERT_TRUE(p.buyAndClose(c.goal));
    if (c.stage == 4) {
      ASSERT_TRUE(p.buyAndClose(c.other));
      p.use(2);  // the wax first: then the mop wins
    }
    p.use(1);
    ASSERT_EQ(I::goal_move, 1);
    int money = I::all_money;
    p.h().tap(Target::tag(c.stage == 4 ? "senzai" : c.other));
    EXPECT_FALSE(p.shown("Get_Popup"));
    EXPECT_EQ(I::all_money - money, 0) << "nothing sold";
    ASSERT_TRUE(untilClear(p, 3.0));
    p.h().tap(Target::name("next_btn"));
    p.h().step();
    EXPECT_EQ(p.scene(), Player::sceneName(c.stage + 1)) << "the first press on Next goes on";
  }
}

// Taps the turn button if the floor still shows it.
void turnIfShown(Player& p) {
  if (p.shown("Turn_Button")) p.h().tap(Target::name("Turn_Button"));
}

float cameraX(Player& p) {
  return p.h().engine().mainCamera()->position().x;
}

TEST(WonStaysWon, TheDoorsCloseInViewWhateverTheTurnButtonDoes) {
  struct Case {
    int stage;
    std::function<void(Player&)> play;
  };
  auto turnAfterTheMove = [](int stage) {
    return [stage](Player& p) {
      for (const WinningMove& w : winningMoves())
        if (w.stage == stage) {
          w.before(p);
          w.move(p);
        }
      p.h().wait(0.05);
      turnIfShown(p);
      p.h().wait(0.5);
      turnIfShown(p);  // and back, and out again: the pan under way runs to its end
      p.h().step(3);
      turnIfShown(p);
    };
  };
  const Case cases[] = {
      {6, turnAfterTheMove(6)},
      {11, turnAfterTheMove(11)},
      {14, turnAfterTheMove(14)},
      {15,
       [](Player& p) {  // the ball thrown while the camera pans to the stall
         turn(p);
         p.buyAndClose("ball");
         turn(p);
         p.h().tap(Target::name("Turn_Button"));
         useAt(p, 1, Target::canvas(360, 640));
         ASSERT_EQ(I::game_goal, 1);
       }},
      {18,
       [](Player& p) {  // turned to the stall while the cleaner sweeps
         turn(p);
         p.buyAndClose("small_light");
         p.h().tap(Target::name("gomi_floor"));  // the rubbish: free, into slot 2
         p.h().tap(Target::name("GetClose_Btn"));
         p.h().wait(0.6);
         turn(p);
         useAt(p, 1, Target::canvas(360, 640));
         p.h().wait(1.1);
         useAt(p, 2, Target::canvas(360, 640));
         for (int i = 0; i < 600 && I::popup_lock == 1; ++i) p.h().step();
         turnIfShown(p);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("floor " + std::to_string(c.stage));
    Player p(c.stage, 5000);
    c.play(p);
    EXPECT_FALSE(p.shown("Turn_Button") && (I::goal_move == 1 || I::game_goal == 1))
        << "no turn once decided";
    ASSERT_TRUE(untilClear(p, 12.0));
    EXPECT_LE(cameraX(p), camera_track::kLeftEnd) << "the clear shows over the doors";
    EXPECT_EQ(Scroll_Side::camera_pan, 0) << "and the track is free";
  }
}

TEST(WonStaysWon, Floor8sPanBackTakesTheTrackAndATurnCannotStopIt) {
  Player p(8, 1000);
  tapTimes(p, "wara02", 3);
  turn(p);
  tapTimes(p, "wara", 3);
  ASSERT_EQ(I::goal_move, 1);
  EXPECT_FALSE(p.shown("Turn_Button")) << "no turn from the duckling's coming out";
  p.h().wait(2.1);
  EXPECT_EQ(Scroll_Side::camera_pan, 2) << "the pan holds the track";
  // A turn at that moment (were its button still there) is refused, and the pan goes on.
  auto* scroll = p.h().engine().find("StageLogic")->component<Scroll_Side>();
  ASSERT_NE(scroll, nullptr);
  I::popup_lock = 0;
  scroll->OnRD();
  EXPECT_EQ(scroll->direction, 0);
  p.h().wait(1.5);
  EXPECT_LE(cameraX(p), camera_track::kLeftEnd) << "back at the doors, not mid-track";
  EXPECT_EQ(Scroll_Side::camera_pan, 0);
  EXPECT_TRUE(untilClear(p, 6.0));
}

TEST(WonStaysWon, Floor20sSwatterAndCounterHideAsTheDoorsClose) {
  Player p(20, 1500);
  p.h().engine().find("StageLogic")->component<Ufo_Run>()->second = -1000;  // the UFO holds still
  GameObject* swatter = p.h().engine().find("haetataki");
  swatter->component<Attach_Ufo>()->hit_num = 1;
  p.h().tap(Target::name("ufo"));
  ASSERT_EQ(I::game_goal, 1);
  p.h().step();
  for (const char* device : {"haetataki", "renda", "renda100", "renda10", "renda1"})
    EXPECT_FALSE(p.shown(device)) << device;
  for (const DrawItem& d : p.h().engine().drawList().items) {
    if (d.object) {
      EXPECT_EQ(std::string(*d.object).rfind("renda", 0), std::string::npos);
    }
  }
  EXPECT_TRUE(p.shown("elevator_frame")) << "the car's frame stays over the doors";
}

// Every floor's reaction looks, two at a time: the newer one shows in every frame.
TEST(OneLookAtATime, TwoReactionFlagsShowTheNewerOneInEveryFrame) {
  for (int stage = 1; stage <= 20; ++stage) {
    Player p(stage, 0);
    I::time_stop = 1;  // the floor stands still around its looks
    for (auto& o : p.h().engine().scene()->objects()) {
      Animator* anim = o->animator();
      if (!anim) continue;
      // The looks a flag reaches from any state: the reactions.
      std::vector<std::pair<std::string, std::string>> looks;
      for (const AnimTransition& t : anim->controller().transitions)
        if (t.from == "any" && t.when.size() == 1 && t.when[0].second)
          looks.push_back({t.when[0].first, t.to});
      for (auto& [first, firstLook] : looks)
        for (auto& [second, secondLook] : looks) {
          if (first == second || firstLook == secondLook) continue;
          SCOPED_TRACE(Player::sceneName(stage) + " " + o->name() + ": " + first + " then " +
                       second);
          for (auto& [flag, look] : looks) anim->setBool(flag, false);
          p.h().step(2);
          anim->setBool(first, true);
          p.h().step(2);
          anim->setBool(second, true);
          p.h().step();
          std::set<std::string> shown;
          for (int i = 0; i < 6; ++i) {
            shown.insert(anim->currentState());
            p.h().step();
          }
          EXPECT_EQ(shown, std::set<std::string>{secondLook});
          anim->setBool(first, false);
          anim->setBool(second, false);
        }
    }
  }
}

TEST(OneLookAtATime, Floor4sSlipHoldsForTheWholeReaction) {
  struct Case {
    const char* first;  // used from slot 1, then the mop from slot 2
    const char* look;
  };
  for (const Case& c : {Case{"wax", "slip"}, Case{"senzai", "shrug"}}) {
    SCOPED_TRACE(c.first);
    Player p(4, 2000);
    ASSERT_TRUE(p.buyAndClose(c.first));
    ASSERT_TRUE(p.buyAndClose("mop"));
    p.use(1);
    if (std::string(c.first) == "senzai") p.h().wait(1.6);
    p.use(2);
    std::set<std::string> shown;
    for (int i = 0; i < 80; ++i) {
      shown.insert(p.h().dump()["objects"]["bba"]["state"].get<std::string>());
      p.h().step();
    }
    EXPECT_EQ(shown, std::set<std::string>{c.look});
  }
}

// The pointer in a window's side bars or on the page around the game: canvas points outside
// 720 x 1280.
TEST(OffCanvas, APressOutsideTheCanvasReachesNothing) {
  Player p(11, 1500);
  p.h().wait(1.5);
  // The camera at the doors: the stall's goods lie just past the canvas's right edge.
  for (Vec2 at : {Vec2{1344, 691}, Vec2{-300, 691}, Vec2{360, -40}, Vec2{360, 1320}}) {
    SCOPED_TRACE(std::to_string(at.x) + ", " + std::to_string(at.y));
    p.h().tap(Target::canvas(at.x, at.y));
    p.h().drag(Target::canvas(at.x, at.y), Target::canvas(360, 640));
    EXPECT_EQ(I::all_money, 1500);
    EXPECT_FALSE(p.shown("Get_Popup"));
    EXPECT_FALSE(p.h().engine().pointerHeld());
  }
  turn(p);
  EXPECT_TRUE(p.buy("man02")) << "the same good on screen sells";
}

TEST(OffCanvas, TheRunnerRefusesToTapAnObjectOffScreen) {
  Player p(11, 1500);
  try {
    p.h().tap(Target::tag("man02"));  // at the stall, with the camera at the doors
    FAIL() << "tapped";
  } catch (const SessionError& e) {
    EXPECT_NE(std::string(e.what()).find("tag man02 is off screen, at canvas ("), std::string::npos)
        << e.what();
  }
  EXPECT_EQ(I::all_money, 1500);
}

// A bought item, and a plain tap on its slot: nothing is used on any floor.
TEST(SlotTaps, APlainTapOnASlotUsesNothing) {
  struct Case {
    int stage;
    const char* good;
    bool wide;  // bought at the stall; tapped back in the hall, but floor 6's at the dog's corner
  };
  const Case cases[] = {{1, "banana", false},      {2, "rope", false},     {6, "dog_food", true},
                        {10, "timewatch", true},   {14, "stone", true},    {15, "ball", true},
                        {18, "small_light", true}, {19, "big_light", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    Player p(c.stage, 5000);
    if (c.wide) turn(p);
    ASSERT_TRUE(p.buyAndClose(c.good));
    if (c.wide && c.stage != 6) turn(p);
    size_t sounds = p.h().dump()["sounds"].size();
    float left = I::second;
    p.h().tap(Target::name("item01"));
    EXPECT_TRUE(p.shown("item01")) << "the slot keeps its item";
    EXPECT_EQ(I::item01_interval, 0);
    EXPECT_EQ(I::goal_move + I::game_goal, 0);
    EXPECT_EQ(p.h().dump()["sounds"].size(), sounds) << "no use sound";
    EXPECT_NEAR(I::second, left - 2 / 60.0f, 0.01f) << "no time taken";
  }
}

}  // namespace
}  // namespace gu::test
