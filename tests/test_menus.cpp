// The title, the help screen, the store button, the reset, the stage select, the floor
// indicators, the falling stars and the ending, driven through their real scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "game.h"
#include "menus/title.h"
#include "session/session.h"
#include "state/inisial.h"
#include "support.h"

namespace gu::test {
namespace {

using I = Inisial;
const std::string kAssets = std::string(GOINGUP_SOURCE_DIR) + "/assets";
// A frame length that adds up exactly in floats, so the 3 s, 1.5 s and ending marks fall on a
// known frame.
constexpr float kExactDt = 1.0f / 64;

// Table-driven tests call SetUp again for each row, which replaces the session and so gives the
// row a fresh store, log and sound list. Inisial's fields are static and belong to no session, so
// tests set them after SetUp and before the scene that reads them is loaded.
class Menus : public ::testing::Test {
 protected:
  void SetUp() override { h = std::make_unique<Session>(Session::Options{kAssets, ""}); }
  // Visibility is read through find: a hidden object is not found, so a null result counts as not
  // shown. A misspelt name looks hidden as well.
  bool shown(const std::string& name) { return h->engine().find(name) != nullptr; }
  // Reads the picture from a fresh dump, so it reflects the last frame that ran. Ask only for an
  // object that is there and has a sprite; tests that are unsure check shown first.
  std::string sprite(const std::string& name) {
    return h->dump()["objects"][name]["sprite"].get<std::string>();
  }
  std::vector<std::string> sounds() {
    // The dump is kept in a local because the loop below walks a reference into it; looping over a
    // temporary's member would leave that reference dangling.
    Json dump = h->dump();
    std::vector<std::string> out;
    for (auto& s : dump["sounds"]) out.push_back(s);
    return out;
  }
  // The sound list grows over the life of the session, so this tells whether the sound was heard
  // at some point since SetUp, not whether it was heard in the last frame.
  bool played(const std::string& sound) {
    auto s = sounds();
    return std::find(s.begin(), s.end(), sound) != s.end();
  }
  // A tap on a button only requests the next scene. The load happens in the following frame, so
  // without the extra step sceneName would still give the old scene.
  void tapAndLoad(const std::string& name) {
    h->tap(Target::name(name));
    h->step();
  }
  std::unique_ptr<Session> h;
};

// ---- Title: saved progress and the continue button ----

TEST_F(Menus, ContinueStartsTheHighestStageReached) {
  struct Case {
    const char* why;
    // An empty optional means the key is left out of the store, which is a different case from a
    // stored 0: row four stores End_Stage 0 and expects that 0 to be still there after the tap.
    std::optional<int> stage, endStage, money;  // stored values; none = never written
    const char* scene;
    int wantStage, wantEnd, wantMoney;
    std::optional<int> storedStage, storedEnd;  // after the tap
  };
  const Case cases[] = {
      {"an empty store starts stage 1 with 1500 coins and writes nothing",
       {},
       {},
       {},
       "stage01",
       1,
       1,
       1500,
       {},
       {}},
      {"the stored Stage only tells a first run apart; End_Stage decides", 3, 7, 800, "stage07", 7,
       7, 800, 3, 7},
      {"a highest stage past 20 is clamped to 20 and stored", 4, 25, 100, "stage20", 20, 20, 100,
       20, 20},
      {"a damaged End_Stage of 0 restarts at stage 1 with 1500 coins in memory", 4, 0, 300,
       "stage01", 1, 1, 1500, 4, 0},
      {"a negative End_Stage likewise", 2, -3, 300, "stage01", 1, 1, 1500, 2, -3},
  };
  for (const Case& c : cases) {
    // Without a new session the keys written by one row would still be stored for the next, and
    // the rows with absent keys would test nothing.
    SetUp();
    if (c.stage) h->store().set("Stage", *c.stage);
    if (c.endStage) h->store().set("End_Stage", *c.endStage);
    if (c.money) h->store().set("Money", *c.money);
    h->scene("title");
    // The counters are read once the title is up, so that only clean-up caused by leaving it
    // counts as growth.
    int releases = h->engine().assetReleases(), collections = h->engine().garbageCollections();
    tapAndLoad("Start_Btn");
    EXPECT_EQ(h->engine().sceneName(), c.scene) << c.why;
    EXPECT_EQ(I::stage, c.wantStage) << c.why;
    EXPECT_EQ(I::end_stage, c.wantEnd) << c.why;
    EXPECT_EQ(I::all_money, c.wantMoney) << c.why;
    EXPECT_TRUE(played("start")) << c.why;
    EXPECT_GT(h->engine().assetReleases(), releases) << c.why << ": clean-up after the change";
    EXPECT_GT(h->engine().garbageCollections(), collections) << c.why;
    // Searches the whole store, so that a key that was never written comes back as nullopt and can
    // be told apart from a stored number.
    auto stored = [&](const char* key) -> std::optional<int> {
      auto all = h->store().all();
      auto it = all.find(key);
      return it == all.end() ? std::nullopt : std::optional<int>(it->second);
    };
    EXPECT_EQ(stored("Stage"), c.storedStage) << c.why;
    EXPECT_EQ(stored("End_Stage"), c.storedEnd) << c.why;
  }
}

TEST_F(Menus, ComingBackToTheTitleDropsWhatWasNotSaved) {
  h->store().set("Stage", 5);
  h->store().set("End_Stage", 6);
  h->store().set("Money", 2000);
  // These in-memory values differ from the stored 5 and 2000, so the checks can pass only if
  // loading the title reads the store again.
  I::all_money = 9999;
  I::stage = 11;
  h->scene("title");
  EXPECT_EQ(I::stage, 5);
  EXPECT_EQ(I::end_stage, 6);
  EXPECT_EQ(I::all_money, 2000);
  // The digit pictures are checked one frame after the load. A balance of 2000 puts a 2 in the
  // thousands place.
  h->step();
  EXPECT_EQ(sprite("money1000"), "sprites/digits/2.svg") << "the title shows the balance";
}

// ---- Reset ----

TEST_F(Menus, ResetGivesStageOneAndFiveThousandCoinsInMemoryOnly) {
  h->store().set("Stage", 4);
  h->store().set("End_Stage", 6);
  h->store().set("Money", 300);
  h->scene("title");
  // Set after the title has loaded, so that the zeros checked below come from the reset and not
  // from the load.
  I::item_num = 2;
  I::popup_lock = 1;
  h->tap(Target::name("Reset_Btn"));
  // The reset takes two taps in this order: the first asks for confirmation, the second carries it
  // out.
  h->tap(Target::name("ResetYes_Btn"));
  EXPECT_EQ(I::stage, 1);
  EXPECT_EQ(I::item_num, 0);
  EXPECT_EQ(I::all_money, 5000);
  EXPECT_EQ(I::popup_lock, 0);
  EXPECT_EQ(I::end_stage, 6) << "the highest stage reached stays";
  EXPECT_EQ(h->store().get("Money"), 300) << "nothing is written";
  EXPECT_EQ(h->engine().sceneName(), "title");
  h->step();
  EXPECT_EQ(sprite("money1000"), "sprites/digits/5.svg") << "the balance on the title follows";

  // Start goes by the highest stage, which the reset left at 6, so it opens stage06 although the
  // reset put stage to 1. The 5000 coins survive because the title is not loaded again in between.
  tapAndLoad("Start_Btn");
  EXPECT_EQ(h->engine().sceneName(), "stage06");
  EXPECT_EQ(I::all_money, 5000);
  EXPECT_EQ(I::item_num, 0);
}

// The counterpart of the test above: since the reset writes nothing to the store, loading the
// title again replaces its 5000 coins with the stored 300 and its stage 1 with the stored 4.
TEST_F(Menus, ATitleLoadAfterAResetBringsTheStoredValuesBack) {
  h->store().set("Stage", 4);
  h->store().set("End_Stage", 6);
  h->store().set("Money", 300);
  h->scene("title");
  h->tap(Target::name("Reset_Btn"));
  h->tap(Target::name("ResetYes_Btn"));
  h->scene("title");
  EXPECT_EQ(I::stage, 4);
  EXPECT_EQ(I::all_money, 300);
}

// ---- Store page ----

TEST(StoreAddress, OnlyHttpsAddressesWithAHostAreOpened) {
  struct Case {
    const char* url;
    bool ok;
  };
  const Case cases[] = {
      {"https://goingup.example/store", true},
      {"https://play.example/apps/details?id=goingup&hl=en", true},
      {"http://goingup.example/store", false},
      {"HTTPS://goingup.example", false},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"https://@evil.example", false},
      {"", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"https://goingup.example/a b", false},
      {"https://goingup.example/\"; rm -rf ~", false},
      {"https://goingup.example/\nsecond line", false},
      {"https://goingup.example/`id`", false},
      {" https://goingup.example", false},
  };
  // The quotes in the message make a leading space or an empty address visible when a row fails.
  for (const Case& c : cases) EXPECT_EQ(isStoreAddress(c.url), c.ok) << "\"" << c.url << "\"";
}

TEST_F(Menus, TheStoreButtonOpensTheSettingAndRefusesAnythingButHttps) {
  struct Case {
    const char* setting;
    bool opened;
  };
  const Case cases[] = {{"https://goingup.example/store", true},
                        {"http://goingup.example/store", false},
                        {"ftp://goingup.example", false}};
  for (const Case& c : cases) {
    SetUp();
    // The setting is in place before the title loads and the button is tapped, so the result does
    // not depend on when the button's script reads it.
    h->engine().settings().set("store_url", c.setting);
    h->scene("title");
    h->tap(Target::name("Store_Btn"));
    auto urls = h->engine().openedUrls();
    if (c.opened) {
      EXPECT_EQ(urls, std::vector<std::string>{c.setting});
    } else {
      // A refused address must leave two traces: no opened URL, and a log line equal to this text
      // in full. Changing the wording of the message breaks this test.
      EXPECT_TRUE(urls.empty()) << c.setting;
      auto log = h->log().lines();
      EXPECT_NE(std::find(log.begin(), log.end(),
                          "store page not opened: store_url is not an https:// address"),
                log.end())
          << c.setting << ": a refusal is logged";
    }
    EXPECT_EQ(h->engine().sceneName(), "title") << "the scene stays";
  }
}

TEST_F(Menus, TheDefaultStoreAddressIsOpenable) {
  h->scene("title");
  h->tap(Target::name("Store_Btn"));
  // This has to be an ASSERT, since the next line indexes the list and an empty one would be read
  // out of bounds.
  ASSERT_EQ(h->engine().openedUrls().size(), 1u);
  EXPECT_TRUE(isStoreAddress(h->engine().openedUrls()[0]));
}

// ---- Help ----

class Help : public Menus {
 protected:
  // The frame length is set before the scene is loaded, so that the later frames add up in whole
  // 64ths of a second.
  void SetUp() override {
    Menus::SetUp();
    h->setDt(kExactDt);
    h->scene("title");
  }
  // A tap takes two frames, press and release. The pager counts the release frame already, so one
  // frame has been counted when this returns.
  void open() { h->tap(Target::name("Help_Btn")); }
  // Frames since the help button's release frame (the first frame the pager counts).
  void at(double seconds) {
    // Steps the difference between the wanted frame and those already counted, so times must be
    // given in rising order. For example, 2.99 s is 191.36 frames, rounded to 191; with 1 counted,
    // 190 are stepped. A following at(3.0) steps one more, to frame 192.
    int frames = int(seconds * 64 + 0.5) - counted_;
    h->step(frames);
    counted_ += frames;
  }
  std::string page() { return sprite("help_disp"); }
  int counted_ = 1;
};

// The first entry is a filler that lets page numbers 1 to 4 be used as indexes directly. There is
// no range check, so n must stay within 0 to 4.
const char* pagePath(int n) {
  static const char* paths[] = {"", "sprites/menus/help_page01.svg",
                                "sprites/menus/help_page02.svg", "sprites/menus/help_page03.svg",
                                "sprites/menus/help_page04.svg"};
  return paths[n];
}

TEST_F(Help, StartsHiddenAndOpensOnPageOne) {
  EXPECT_FALSE(shown("help_disp"));
  EXPECT_FALSE(shown("close_btn"));
  open();
  EXPECT_TRUE(shown("help_disp"));
  EXPECT_TRUE(shown("close_btn"));
  EXPECT_EQ(I::help_disp, 1);
  EXPECT_EQ(page(), pagePath(1));
  EXPECT_TRUE(shown("help_words01"));
  EXPECT_FALSE(shown("help_words02"));
}

TEST_F(Help, PagesTurnEveryThreeSecondsAndThePictureGoesAwayAtTwelve) {
  struct Moment {
    double at;
    int page;  // 0: the help is put away
  };
  // The moments come in pairs around each page turn: the last frame before it and the frame on it,
  // such as 191 and 192 for the first. A pager that is one frame early or late fails one of the
  // two.
  const Moment moments[] = {{2.99, 1}, {3.0, 2}, {5.99, 2},  {6.0, 3},
                            {8.99, 3}, {9.0, 4}, {11.99, 4}, {12.0, 0}};
  open();
  for (const Moment& m : moments) {
    at(m.at);
    if (m.page == 0) {
      EXPECT_FALSE(shown("help_disp")) << m.at << " s";
      EXPECT_FALSE(shown("close_btn")) << m.at << " s";
      EXPECT_EQ(I::help_disp, 1) << "the flag stays up when the pager puts the help away";
    } else {
      // The picture can be read only while it is shown, so the test stops here if the help went
      // away too soon.
      ASSERT_TRUE(shown("help_disp")) << m.at << " s";
      EXPECT_EQ(page(), pagePath(m.page)) << m.at << " s";
      for (int w = 1; w <= 4; ++w)
        EXPECT_EQ(shown("help_words0" + std::to_string(w)), w == m.page)
            << m.at << " s: the words of page " << w;
    }
  }
}

// Closing by hand differs from the pager's own ending in the flag: the button lowers help_disp to
// 0, whereas the pager leaves it at 1.
TEST_F(Help, TheCloseButtonAtFiveSecondsHidesBothAndLowersTheFlag) {
  open();
  at(5.0);
  EXPECT_EQ(page(), pagePath(2));
  h->tap(Target::name("close_btn"));
  EXPECT_FALSE(shown("help_disp"));
  EXPECT_FALSE(shown("close_btn"));
  EXPECT_EQ(I::help_disp, 0);
  EXPECT_TRUE(played("menu")) << "the close button's sound";
}

TEST_F(Help, EveryOpeningStartsAtPageOneForAFullThreeSeconds) {
  struct Case {
    const char* why;
    double putAwayAt;  // seconds after opening
    bool byCloseButton;
  };
  const Case cases[] = {{"closed on page 3", 7.5, true},
                        {"put away by the pager after page 4", 12.0, false}};
  for (const Case& c : cases) {
    SetUp();
    // A reopened help starts counting afresh, and counted_ belongs to the fixture rather than to
    // the session, so SetUp does not put it back.
    counted_ = 1;
    open();
    at(c.putAwayAt);
    // In the other row the pager has already hidden the close button along with the picture, so
    // there is nothing to tap. That row also shows that the help opens again while help_disp is
    // still 1.
    if (c.byCloseButton) h->tap(Target::name("close_btn"));
    ASSERT_FALSE(shown("help_disp")) << c.why;
    h->wait(4.0);  // long enough for a pager that kept running to show something else
    open();
    EXPECT_EQ(page(), pagePath(1)) << c.why;
    EXPECT_TRUE(shown("help_words01")) << c.why;
    // The tap that opened the help counted one frame, so this reaches frame 191, or 2.98 s, the
    // last frame of page 1. The two steps after it pass the turn at frame 192.
    h->step(190);
    EXPECT_EQ(page(), pagePath(1)) << c.why << ": page 1 gets its full 3 s";
    h->step(2);
    EXPECT_EQ(page(), pagePath(2)) << c.why;
  }
}

// The tap lands where the start button is, but the help picture lies over it and takes the press.
// The further step would load a stage if one had been requested.
TEST_F(Help, TheHelpCoversTheTitleButtons) {
  open();
  h->tap(Target::name("Start_Btn"));
  h->step();
  EXPECT_EQ(h->engine().sceneName(), "title") << "a press on the help picture starts nothing";
  EXPECT_TRUE(shown("help_disp"));
}

// ---- Back to the title from anywhere ----

TEST(ResetTitle, GoesBackToTheTitleWithCleanUpAndLeavesTheRecord) {
  // The title built here holds nothing but a camera. No script in it can read stored progress into
  // Inisial, so the values checked at the end show what the button itself leaves alone.
  TempAssets assets;
  assets.file("sprites/b.svg", kSquareSvg)
      .file("scenes/title.json", R"({"objects": [{"name": "Main Camera"}]})")
      .file("scenes/probe.json", R"({"objects": [{"name": "Canvas", "canvas": true, "children": [
          {"name": "Back", "position": [100, 100], "sprite": "sprites/b.svg",
           "components": [{"type": "ResetTitle_Btn"}],
           "button": {"click": "ResetTitle_Btn.Reset_Touch"}}]}]})");
  TestEngine t(assets, game::registry());
  game::programStart();
  I::stage = 7;
  I::all_money = 4321;
  I::popup_lock = 1;
  t.engine->loadSceneNow("probe");
  // The press and the release are two separate frames at the button's own position; the click
  // needs both.
  t.stepAt({100, 100}, true, true, false);
  t.stepAt({100, 100}, false, false, true);
  // The request is still pending at this point, while the counters are already at 1: the clean-up
  // is done by the button's handler and does not wait for the new scene.
  EXPECT_EQ(t.engine->pendingScene(), "title");
  EXPECT_EQ(t.engine->assetReleases(), 1);
  EXPECT_EQ(t.engine->garbageCollections(), 1);
  t.step();
  EXPECT_EQ(t.engine->sceneName(), "title");
  EXPECT_EQ(I::stage, 7);
  EXPECT_EQ(I::all_money, 4321);
  EXPECT_EQ(I::popup_lock, 1);
}

// ---- Stage select ----

// Leaving the title or the select screen asks for that scene's banner to be hidden. The
// request is consumed by the banner script in the same frame, so the handlers are called here
// on a scene without one.
TEST(BannerRequests, LeavingTheTitleAndTheSelectScreenRaiseTheirRequest) {
  TempAssets assets;
  // The objects the select screen's scripts look up: the twenty floors and the old woman.
  std::string looked = R"({"name": "bba"})";
  // Floor names carry two digits, so the numbers below 10 get a leading zero: floor09, then
  // floor10.
  for (int floor = 1; floor <= 20; ++floor)
    looked += std::string(R"(, {"name": "floor)") + (floor < 10 ? "0" : "") +
              std::to_string(floor) + "\"}";
  assets.file("scenes/probe.json", R"({"objects": [{"name": "Menus", "components": [
      {"type": "Start_Btn"}, {"type": "Select_Btn"}, {"type": "Menu_Return"},
      {"type": "Select_Floor"}]}, )" + looked +
                                       "]}");
  TestEngine t(assets, game::registry());
  struct Case {
    const char* component;
    const char* handler;
    // Points at the static flag that the row's handler should raise, so that one loop can check
    // two different flags.
    int* flag;
    int endStage;
    int want;
  };
  const Case cases[] = {
      {"Start_Btn", "Start_Touch", &I::video03_disp, 1, 1},
      {"Select_Btn", "Start_Touch", &I::video03_disp, 1, 1},
      {"Menu_Return", "Menu_Touch", &I::video02_disp, 1, 1},
      {"Select_Floor", "Floor01_select", &I::video02_disp, 1, 1},
      {"Select_Floor", "Floor05_select", &I::video02_disp, 1, 0},  // refused: she stays
  };
  for (const Case& c : cases) {
    // Puts the flags back to 0 for each row. Without this the last row, which expects 0, would see
    // the 1 left by the floor selection before it.
    game::programStart();
    t.engine->loadSceneNow("probe");
    I::end_stage = c.endStage;
    Component* target = nullptr;
    // All four scripts sit on the same object, so the wanted one is picked by its type name.
    for (auto& comp : t.engine->find("Menus")->components())
      if (comp->typeName() == c.component) target = comp.get();
    ASSERT_TRUE(target) << c.component;
    // The handler is called directly and no frame runs before the check, so the flag is read just
    // as the handler left it.
    handlersOf(*target).at(c.handler)();
    EXPECT_EQ(*c.flag, c.want) << c.component << "." << c.handler;
  }
}

TEST_F(Menus, TheSelectButtonOpensTheSelectScreen) {
  h->scene("title");
  tapAndLoad("Select_Btn");
  EXPECT_EQ(h->engine().sceneName(), "select");
  EXPECT_TRUE(played("button"));
}

TEST_F(Menus, ReachedFloorsWearTheirLitLook) {
  struct Case {
    int endStage;
    int lastReached;  // floors 1..lastReached lit; 0 = none
  };
  // The edge rows: 25 lights all twenty floors and no more, 0 still lights floor 1, and -1 lights
  // none.
  const Case cases[] = {{1, 1}, {2, 2}, {12, 12}, {20, 20}, {25, 20}, {0, 1}, {-1, 0}};
  for (const Case& c : cases) {
    SetUp();
    I::end_stage = c.endStage;
    h->scene("select");
    for (int n = 1; n <= 20; ++n) {
      // Eight characters are exactly enough: "floor20" is seven long, plus the terminating zero.
      char name[8];
      std::snprintf(name, sizeof name, "floor%02d", n);
      std::string look = n <= c.lastReached ? "reached" : "locked";
      EXPECT_EQ(sprite(name), "sprites/menus/floors/" + std::string(name) + "_" + look + ".svg")
          << "end_stage " << c.endStage << ", floor " << n;
    }
  }
}

TEST_F(Menus, AReachedFloorStartsItsStage) {
  struct Case {
    int endStage, floor;
    const char* scene;
  };
  const Case cases[] = {
      {1, 1, "stage01"}, {12, 7, "stage07"}, {20, 20, "stage20"}, {25, 19, "stage19"}};
  for (const Case& c : cases) {
    SetUp();
    I::end_stage = c.endStage;
    // No row picks floor 3, so finding the floor's number in stage afterwards proves that the
    // selection wrote it.
    I::stage = 3;
    h->scene("select");
    int releases = h->engine().assetReleases();
    char name[8];
    std::snprintf(name, sizeof name, "floor%02d", c.floor);
    tapAndLoad(name);
    EXPECT_EQ(h->engine().sceneName(), c.scene) << name;
    EXPECT_EQ(I::stage, c.floor) << name;
    EXPECT_EQ(I::end_stage, c.endStage) << name << ": the highest stage reached stays";
    EXPECT_TRUE(played("ding")) << name;
    EXPECT_GT(h->engine().assetReleases(), releases) << name;
  }
}

TEST_F(Menus, ALockedFloorGetsHerRefusalForOneAndAHalfSeconds) {
  h->setDt(kExactDt);
  I::end_stage = 1;
  h->scene("select");
  EXPECT_EQ(sprite("bba"), "sprites/bba/portrait.svg");
  h->tap(Target::name("floor02"));
  EXPECT_EQ(sprite("bba"), "sprites/bba/portrait_refuse.svg");
  EXPECT_TRUE(played("ng"));
  h->tap(Target::name("floor01"));  // refused too: taps are ignored while she refuses
  h->tap(Target::name("floor03"));
  h->step();
  EXPECT_EQ(h->engine().sceneName(), "select");
  // The sound list keeps everything since the session began, so a second refusal by either of the
  // ignored taps would make the count 2.
  auto heard = sounds();
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "ng"), 1) << "one refusal sound";
  // The refusal started in the first tap's release frame, 6 frames ago; 1.5 s is its 96th.
  h->step(89);
  EXPECT_EQ(sprite("bba"), "sprites/bba/portrait_refuse.svg") << "still refusing at 1.48 s";
  h->step();
  EXPECT_EQ(sprite("bba"), "sprites/bba/portrait.svg") << "back at 1.5 s";
  tapAndLoad("floor01");
  EXPECT_EQ(h->engine().sceneName(), "stage01");
}

// The release frame of each tap is frame 1 of its refusal, so 94 more reach frame 95 (1.48 s) and
// the next is frame 96, exactly 1.5 s. The idle wait afterwards shows that time passing between
// refusals does not shorten the second one.
TEST_F(Menus, EachRefusalLastsItsOwnOneAndAHalfSeconds) {
  h->setDt(kExactDt);
  I::end_stage = 3;
  h->scene("select");
  for (const char* floor : {"floor09", "floor04"}) {
    h->tap(Target::name(floor));
    EXPECT_EQ(sprite("bba"), "sprites/bba/portrait_refuse.svg") << floor;
    h->step(94);
    EXPECT_EQ(sprite("bba"), "sprites/bba/portrait_refuse.svg") << floor;
    h->step();
    EXPECT_EQ(sprite("bba"), "sprites/bba/portrait.svg") << floor;
    h->wait(5);
  }
}

// Unlike the floors, which ignore taps while she refuses, the back button has to keep working
// during that time.
TEST_F(Menus, TheBackButtonReturnsToTheTitleEvenDuringARefusal) {
  I::end_stage = 1;
  h->scene("select");
  h->tap(Target::name("floor05"));
  int releases = h->engine().assetReleases();
  tapAndLoad("Return_Btn");
  EXPECT_EQ(h->engine().sceneName(), "title");
  EXPECT_TRUE(played("menu"));
  EXPECT_GT(h->engine().assetReleases(), releases);
}

// ---- Floor indicators ----

TEST_F(Menus, TheStageFrameShowsTheFloorAndLogsIt) {
  struct Case {
    int stage;
    const char *tens, *ones;
  };
  const Case cases[] = {{9, "0", "9"}, {20, "2", "0"}, {1, "0", "1"}};
  for (const Case& c : cases) {
    SetUp();
    I::stage = c.stage;
    h->scene("stage" + std::string(c.stage < 10 ? "0" : "") + std::to_string(c.stage));
    EXPECT_EQ(sprite("floor_no10"), "sprites/digits/" + std::string(c.tens) + ".svg") << c.stage;
    EXPECT_EQ(sprite("floor_no1"), "sprites/digits/" + std::string(c.ones) + ".svg") << c.stage;
    auto log = h->log().lines();
    // The log must hold a line that is the bare number without a leading zero: "9" for stage 9,
    // although the pictures show 09.
    EXPECT_NE(std::find(log.begin(), log.end(), std::to_string(c.stage)), log.end()) << c.stage;
  }
}

// A scene with only the ride: the indicator's own pictures are "scene.svg", digit d is "dd.svg".
class Ride : public ::testing::Test {
 protected:
  // Builds the ten digit pictures and hands them to the script as cnt00 to cnt09. Each digit has
  // its own file, so the path alone tells which one is on show.
  void SetUp() override {
    std::string digits;
    for (int d = 0; d < 10; ++d) {
      assets.file("sprites/d" + std::to_string(d) + ".svg", kSquareSvg);
      digits += ", \"cnt0" + std::to_string(d) + "\": \"sprites/d" + std::to_string(d) + ".svg\"";
    }
    assets.file("sprites/scene.svg", kSquareSvg).file("scenes/ride.json", R"({"objects": [
          {"name": "Ride", "components": [{"type": "Elevator_Up")" + digits + R"(}]},
          {"name": "Canvas", "canvas": true, "children": [
            {"name": "floor_no10", "sprite": "sprites/scene.svg"},
            {"name": "floor_no1", "sprite": "sprites/scene.svg"}]}]})");
    t = std::make_unique<TestEngine>(assets, game::registry());
    game::programStart();
  }
  // Gives the two places as text, tens first, with a dash for a picture the script has not
  // replaced yet. In "sprites/d7.svg" the folder takes up eight characters and the d is at index
  // 8, so the digit is at index 9.
  std::string shows() {
    auto name = [&](const char* o) {
      std::string p = t->engine->find(o)->sprite()->image().path;
      return p == "sprites/scene.svg" ? std::string("-") : p.substr(9, 1);
    };
    return name("floor_no10") + name("floor_no1");
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) t->engine->step(kExactDt, {});
  }
  // Declared before the engine so that it is destroyed after it; members are destroyed in reverse
  // order, and the engine works with these assets.
  TempAssets assets;
  std::unique_ptr<TestEngine> t;
};

TEST_F(Ride, CountsOneFloorUpEveryThreeSecondsPastTheTop) {
  struct Case {
    int start;
    const char* before3s;  // at 2.98 s
    const char *at3s, *at6s, *at9s;
  };
  // The rows past 99 fix how three-digit floors look: the ones picture follows the last digit and
  // the tens picture is 0, so 123 reads 03 and not 23.
  const Case cases[] = {
      {20, "--", "21", "22", "23"},
      {98, "--", "99", "00", "01"},  // 100 shows 00, 101 shows 01
      {122, "--", "03", "04", "05"},
      {-3, "--", "00", "00", "00"},  // -2, -1, 0: no digit shows below 0
      {9, "--", "10", "11", "12"},
  };
  for (const Case& c : cases) {
    SetUp();
    I::stage = c.start;
    t->engine->loadSceneNow("ride");
    // loadSceneNow runs no frame of its own, so the count starts at 0 and 191 frames make 2.98 s.
    // The next frame is the 192nd, exactly 3 s, and each further floor takes another 192.
    run(191);
    EXPECT_EQ(shows(), c.before3s) << "from " << c.start << ": the scene's pictures for 3 s";
    run(1);
    EXPECT_EQ(shows(), c.at3s) << "from " << c.start << " at 3 s";
    run(192);
    EXPECT_EQ(shows(), c.at6s) << "from " << c.start << " at 6 s";
    run(192);
    EXPECT_EQ(shows(), c.at9s) << "from " << c.start << " at 9 s";
    EXPECT_EQ(I::stage, c.start) << "the ride counts on its own copy";
  }
}

TEST_F(Menus, TheSelectScreenShowsTheFloorAtOnceThenRidesUp) {
  h->setDt(kExactDt);
  I::stage = 6;
  I::end_stage = 6;
  h->scene("select");
  EXPECT_EQ(sprite("floor_no10"), "sprites/digits/0.svg");
  EXPECT_EQ(sprite("floor_no1"), "sprites/digits/6.svg");
  // Loading through the session has already run one frame, so 191 more make the 192 frames of 3 s.
  // In the Ride tests, which load without a frame, the same moment takes 192.
  h->step(191);
  EXPECT_EQ(sprite("floor_no1"), "sprites/digits/7.svg");
}

// ---- Stars ----

TEST_F(Menus, StarsFallAFixedStepPerFrameAndWrapBelowMinusTen) {
  struct Case {
    const char* why;
    const char* star;
    float y;
    float wantX, wantY;
  };
  // star14 sits at (1.5, 3.0) before the step in every case.
  const Case cases[] = {
      {"at -10 a star still moves down", "star02", -10.0f, 0.8f, -10.3f},
      {"below -10 it goes back to the top", "star02", -10.1f, 0.8f, 10.0f},
      {"the fastest star", "star13", 0.0f, 0.8f, -0.4f},
      {"the first star comes back where the fourteenth was", "star01", -10.1f, 1.5f, 3.0f},
      {"the seventh star comes back to the top like the others", "star07", -10.1f, 0.8f, 10.0f},
      {"the seventh star's step", "star07", 2.0f, 0.8f, 1.8f},
  };
  // Two frame lengths with the same expected positions: the step belongs to the frame and is not
  // scaled by time, so star02 drops 0.3 at either rate.
  for (float dt : {1.0f / 60, 1.0f / 30}) {
    for (const Case& c : cases) {
      SetUp();
      h->setDt(dt);
      h->scene("select");
      GameObject* star = h->engine().find(c.star);
      GameObject* fourteenth = h->engine().find("star14");
      ASSERT_TRUE(star && fourteenth);
      fourteenth->setPosition({1.5f, 3.0f, 0});
      // The z of 0.5 is there to be overwritten; the check below expects 0 after the step. For
      // star01 the expected y of 3.0 also means that it takes over star14's position from before
      // star14 moves in that frame.
      if (star != fourteenth) star->setPosition({0.8f, c.y, 0.5f});
      h->step();
      Vec3 p = star->position();
      EXPECT_NEAR(p.x, c.wantX, 1e-4) << c.why << " (dt " << dt << ")";
      EXPECT_NEAR(p.y, c.wantY, 1e-4) << c.why << " (dt " << dt << ")";
      EXPECT_EQ(p.z, 0) << c.why;
    }
  }
}

TEST_F(Menus, EveryStarKeepsMovingLongAfterTheStart) {
  h->scene("select");
  h->wait(30);
  for (int frame = 0; frame < 120; ++frame) {
    std::vector<float> before;
    for (int i = 1; i <= 15; ++i) {
      char name[8];
      std::snprintf(name, sizeof name, "star%02d", i);
      before.push_back(h->engine().find(name)->position().y);
    }
    h->step();
    for (int i = 1; i <= 15; ++i) {
      char name[8];
      std::snprintf(name, sizeof name, "star%02d", i);
      float y = h->engine().find(name)->position().y;
      ASSERT_NE(y, before[size_t(i - 1)]) << name << " stands still at y " << y;
      // The lower bound follows from the wrap rule: a star at -10 or just above still takes its
      // step, and the largest step is 0.4, so about -10.4 is the lowest it can reach. The upper
      // bound is the height where stars re-enter.
      ASSERT_GE(y, -10.5f) << name;
      ASSERT_LE(y, 10.0f) << name;
    }
  }
}

// ---- Ending ----

class Ending : public Menus {
 protected:
  void SetUp() override {
    Menus::SetUp();
    h->setDt(kExactDt);
    h->scene("ending");  // its first frame counts 1/64 s
  }
  void at(double seconds) {
    // Works like the help's clock: times must rise, and the frame run by the scene load is already
    // counted, so at(1.98) steps 126 frames to reach frame 127.
    int frames = int(seconds * 64 + 0.5) - counted_;
    h->step(frames);
    counted_ += frames;
  }
  // Looks at all fifteen captions instead of stopping at the first hit, so that two showing at
  // once fail the test. The result is the highest number showing, or 0.
  int captionShown() {
    int found = 0;
    for (int i = 1; i <= 15; ++i) {
      char name[8];
      std::snprintf(name, sizeof name, "disp%02d", i);
      if (shown(name)) {
        EXPECT_EQ(found, 0) << "two captions at once: " << found << " and " << i;
        found = i;
      }
    }
    return found;
  }
  int counted_ = 1;
};

TEST_F(Ending, TheSlideshowFollowsItsTimeline) {
  struct Moment {
    double at;
    int caption;  // the caption showing, 0 = none
    bool toilet, floor, face, seccess, bba, end;
  };
  // The rows fit captions 1.5 s apart up to the tenth (2.0 + 9 x 1.5 = 15.5), then 1 s apart up to
  // the fifteenth (16.5 + 4 = 20.5). The last caption stays for good. The toilet picture joins the
  // floor at 22 s, and both give way to the face at 26 s.
  const Moment moments[] = {
      {1.98, 0, false, true, false, false, false, false},
      {2.0, 1, false, true, false, false, false, false},
      {3.48, 1, false, true, false, false, false, false},
      {3.5, 2, false, true, false, false, false, false},
      {15.5, 10, false, true, false, false, false, false},
      {16.5, 11, false, true, false, false, false, false},
      {20.5, 15, false, true, false, false, false, false},
      {21.9, 15, false, true, false, false, false, false},
      {22.0, 15, true, true, false, false, false, false},
      {26.0, 15, false, false, true, false, false, false},
      {28.0, 15, false, false, true, true, false, false},
      {32.0, 15, false, false, true, true, true, false},
      {33.98, 15, false, false, true, true, true, false},
      {34.0, 15, false, false, true, true, true, true},
      {60.0, 15, false, false, true, true, true, true},
  };
  for (const Moment& m : moments) {
    at(m.at);
    EXPECT_EQ(captionShown(), m.caption) << m.at << " s";
    EXPECT_EQ(shown("toilet"), m.toilet) << m.at << " s";
    EXPECT_EQ(shown("floor"), m.floor) << m.at << " s";
    EXPECT_EQ(shown("face"), m.face) << m.at << " s";
    EXPECT_EQ(shown("seccess"), m.seccess) << m.at << " s";
    EXPECT_EQ(shown("bba"), m.bba) << m.at << " s";
    EXPECT_EQ(shown("end"), m.end) << m.at << " s";
    EXPECT_EQ(shown("Menu_Btn"), m.end) << m.at << " s: the way back comes with the end";
    EXPECT_EQ(played("toilet"), m.at >= 28.0) << m.at << " s";
    // The animator flag is compared only while the floor is shown; from 26 s on the object is
    // hidden. The flag goes up at 22 s, together with the toilet picture.
    if (m.floor) {
      EXPECT_EQ(h->dump()["objects"]["floor"]["animator"]["down_flg"], m.at >= 22.0) << m.at;
    }
  }
}

TEST_F(Ending, ALongStallRunsOneStepPerFrame) {
  // One frame of 40 s is longer than the whole 34 s timeline, yet it brings only caption 1, and
  // the next frame caption 2. A long frame therefore neither skips captions nor jumps to the end.
  h->setDt(40);
  h->step();
  EXPECT_EQ(captionShown(), 1);
  h->step();
  EXPECT_EQ(captionShown(), 2);
  EXPECT_FALSE(shown("Menu_Btn"));
}

TEST_F(Ending, TheMenuButtonGoesBackToTheTitleWithoutCleanUp) {
  h->store().set("Stage", 20);
  h->store().set("End_Stage", 20);
  h->store().set("Money", 7700);
  I::all_money = 1;
  // The menu button is hidden until the end picture appears at 34 s, so the timeline has to run
  // that far before it can be tapped.
  at(34.0);
  int releases = h->engine().assetReleases();
  h->tap(Target::name("Menu_Btn"));
  EXPECT_EQ(h->engine().pendingScene(), "title");
  EXPECT_TRUE(played("menu"));
  // This button differs from the select screen's back button, which does raise the release counter
  // when tapped. The scene request is pending here, so the handler has already run.
  EXPECT_EQ(h->engine().assetReleases(), releases) << "no clean-up by the button";
  EXPECT_EQ(h->engine().garbageCollections(), 0);
  h->step();
  EXPECT_EQ(h->engine().sceneName(), "title");
  EXPECT_EQ(I::all_money, 7700) << "the title reads the progress again";
  EXPECT_EQ(I::end_stage, 20);
}

}  // namespace
}  // namespace gu::test
