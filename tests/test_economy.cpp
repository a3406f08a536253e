// Coins, hints and advert placements on the real scenes, with the offline adverts filling or
// not: the coin display, the two coin videos, the hint video, the stage-clear and game-over
// interstitials and the banner hiders.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/temp_dir.h"
#include "economy/hint.h"
#include "menus/leavers.h"
#include "platform/ads/offline_ads.h"
#include "platform/render/text.h"
#include "session/session.h"
#include "state/inisial.h"
#include "support.h"

namespace gu::test {
namespace {

using I = Inisial;
const std::string kAssets = std::string(GOINGUP_SOURCE_DIR) + "/assets";
const std::string kCoins = "sprites/economy/coins/";

// Drives a real Session over the game's own assets. The Inisial fields are static and outlive a
// Session, so begin() writes the stage and the balance after making the Session and before loading
// the scene that reads them.
class Economy : public ::testing::Test {
 protected:
  // A fresh program on `scene` whose adverts fill as asked, run until its loads are done.
  void begin(bool first, bool second, const char* scene = "stage01", int stage = 1,
             uint64_t seed = 0) {
    h = std::make_unique<Session>(Session::Options{kAssets, ""});
    // Set before the scene loads, so that the loads the scene asks for already meet the wanted
    // fill.
    ads().setFill(first, second);
    // Reseeding has to come before the scene, because the game-over scene draws its advert client
    // as it loads. A seed of 0 leaves the generator as it is.
    if (seed) h->engine().random().reseed(seed);
    I::stage = stage;
    I::end_stage = stage;
    I::all_money = 1500;
    h->scene(scene);
  }
  void start(bool first, bool second, const char* scene = "stage01", int stage = 1,
             uint64_t seed = 0) {
    begin(first, second, scene, stage, seed);
    // The extra 0.1 s puts the end of the wait past the load delay, so both clients' first loads
    // have succeeded or failed when a test begins.
    h->wait(ads().config().loadDelay + 0.1);
  }
  OfflineAds& ads() { return *offlineAds(h->engine()); }
  // Reads one field, such as "kind" or "client", of the advert on screen. With no advert the state
  // is null and the result is "", which the tests compare against to say that nothing shows.
  std::string showing(const char* key) {
    Json s = ads().state()["showing"];
    return s.is_null() ? "" : s[key].get<std::string>();
  }
  // Lets a video play to its end, then closes it.
  void watchVideo() {
    // A failed ASSERT leaves this helper only; the test that called it goes on with its next line.
    ASSERT_EQ(showing("kind"), "video");
    h->wait(ads().config().videoLength + 0.1);
    h->tap(Target::name(OfflineAds::kClose));
  }
  // The engine's find passes over hidden objects and children of hidden parents, so this is true
  // only for an object that is really showing.
  bool shown(const char* name) { return h->engine().find(name) != nullptr; }
  std::string sprite(const char* name) { return h->dump()["objects"][name]["sprite"]; }
  // Uses findAny, which also reaches hidden objects, so the text key can be read whether or not
  // its popup is open.
  std::string words(const char* name) { return h->engine().scene()->findAny(name)->text()->key; }
  std::string balanceShown() {
    std::string out;
    // Runs from the highest digit to the lowest, so the string reads like the number: a balance of
    // 2500 gives "02500".
    for (const char* d : {"money10000", "money1000", "money100", "money10", "money1"}) {
      std::string s = sprite(d);
      // The extension takes the last four characters, so the digit is the fifth from the end. This
      // holds while each digit picture is named by a single character.
      out += s.substr(s.size() - 5, 1);  // "sprites/digits/7.svg"
    }
    return out;
  }
  // Replaced by every begin(), so a reference got from ads() or a component pointer found earlier
  // must not be kept across one.
  std::unique_ptr<Session> h;
};

TEST_F(Economy, TheBalanceShowsAsFiveDigitsInTheFrameAfterItChanges) {
  struct Case {
    int money;
    const char* shown;
    const char* why;
  };
  // Above 99999 the lower four digits still show as they are: 123456 has 12 ten-thousands, which
  // become 0, and leaves 3456.
  const Case cases[] = {
      {1500, "01500", "leading zeros stay"},
      {123456, "03456", "ten-thousands of 12 show 0"},
      {100000, "00000", "ten-thousands of 10 show 0"},
      {-5, "00000", "a negative balance shows zeros"},
      {99999, "99999", "the largest balance a clear pays"},
  };
  start(false, false);
  for (const Case& c : cases) {
    I::all_money = c.money - 7;
    I::all_money = c.money;  // changed twice before the frame: drawn once, with the last value
    h->step();
    EXPECT_EQ(balanceShown(), c.shown) << c.money << ": " << c.why;
  }
}

// This client pays as the video closes, straight into the balance and without saving, unlike the
// first client, whose reward comes later and is stored.
TEST_F(Economy, TheSecondClientsCoinVideoPaysOnCloseAndTheCountdownWaitsForThePopup) {
  start(false, true);
  h->tap(Target::name("Coin_Btn"));
  EXPECT_EQ(showing("client"), "second");
  // Read while the video is up. The later comparisons are exact because a countdown that is not
  // stepped keeps the very same float.
  float frozen = I::second;
  h->wait(2);
  EXPECT_EQ(I::second, frozen) << "the countdown stands still behind the video";
  watchVideo();
  EXPECT_EQ(I::all_money, 2500);
  EXPECT_TRUE(shown("CoinGet_Popup"));
  EXPECT_EQ(sprite("CoinGet_Popup"), kCoins + "money_get.svg");
  EXPECT_EQ(words("coin_words"), "coin_money_get");
  EXPECT_EQ(h->store().all().count("Money"), 0u) << "saved by the next save point only";
  h->step();
  EXPECT_EQ(balanceShown(), "02500");
  h->wait(1);
  EXPECT_EQ(I::second, frozen) << "paused while the coin popup is open";
  h->tap(Target::name("CoinClose_Btn"));
  // The two waits bracket the unlock: still locked 0.4 s after the close, and open by 0.6 s.
  h->wait(0.4);
  EXPECT_EQ(I::second, frozen) << "and during the delayed unlock";
  h->wait(0.2);
  // One more frame after the unlock gives the countdown at least one step to fall by.
  h->step();
  EXPECT_LT(I::second, frozen);
  EXPECT_EQ(I::popup_lock, 0);
}

TEST_F(Economy, WithNoVideoTheCoinPopupSaysSoAndANewVideoIsRequested) {
  start(false, false);  // both clients' first loads fail
  // The first loads have already failed, so the new fill can only matter to a load asked for from
  // here on, which is the one the coin press makes.
  ads().setFill(true, false);
  h->tap(Target::name("Coin_Btn"));
  EXPECT_EQ(showing("kind"), "");
  EXPECT_TRUE(shown("CoinGet_Popup"));
  EXPECT_EQ(sprite("CoinGet_Popup"), kCoins + "money_error.svg")
      << "the hint component's message replaces the coin button's in the same frame";
  EXPECT_EQ(I::popup_lock, 1);
  EXPECT_EQ(I::time_stop, 1);
  EXPECT_EQ(I::get_coin, 0) << "the request was answered";
  h->tap(Target::name("CoinClose_Btn"));
  h->wait(ads().config().loadDelay + 0.1);
  // The hint button serves as the probe here: it can only start a video if the coin press's
  // request has loaded one.
  h->tap(Target::name("Hint_Btn"));
  EXPECT_EQ(showing("client"), "first") << "the coin request asked for the next video";
}

TEST_F(Economy, TheCoinButtonUnderAnotherPopupIsRefused) {
  start(true, true);
  // Taking the banana opens its own popup, which is what the coin button then runs into.
  h->tap(Target::tag("banana"));
  ASSERT_TRUE(shown("Get_Popup"));
  h->tap(Target::name("Coin_Btn"));
  EXPECT_EQ(showing("kind"), "") << "no video starts";
  EXPECT_TRUE(shown("CoinGet_Popup"));
  EXPECT_EQ(sprite("CoinGet_Popup"), kCoins + "money_error02.svg");
  EXPECT_EQ(I::coin_error, 0);
  EXPECT_EQ(I::get_coin, 0);
  // The start balance of 1500 less 100, with no 1000 added: the refused press paid nothing.
  EXPECT_EQ(I::all_money, 1400);
}

TEST_F(Economy, TheFirstClientsVideoPaysHalfASecondAfterTheGameResumesAndSaves) {
  start(true, false);
  h->tap(Target::name("Coin_Btn"));
  EXPECT_EQ(showing("client"), "first");
  watchVideo();
  EXPECT_EQ(I::all_money, 1500) << "the reward waits for the component's frames";
  // 0.4 s and then 0.15 s more put the two checks on either side of the half second.
  h->wait(0.4);
  EXPECT_EQ(I::all_money, 1500);
  h->wait(0.15);
  EXPECT_EQ(I::all_money, 2500);
  EXPECT_EQ(h->store().get("Money"), 2500);
  EXPECT_EQ(sprite("CoinGet_Popup"), kCoins + "money_get.svg");
  Json sounds = h->dump()["sounds"];
  EXPECT_EQ(sounds.back(), "economy_reward");
}

// With both clients loaded, one press queues two videos. The second client's goes first and pays
// on closing, which brings up the first client's; that one pays after its half second, so 1500
// becomes 2500 and then 3500.
TEST_F(Economy, BothVideosOfOnePressPayTheirOwnThousand) {
  start(true, true);
  h->tap(Target::name("Coin_Btn"));
  EXPECT_EQ(showing("client"), "second");
  EXPECT_EQ(ads().state()["waiting"], 1) << "the first client's video waits its turn";
  watchVideo();
  EXPECT_EQ(I::all_money, 2500);
  EXPECT_EQ(showing("client"), "first");
  watchVideo();
  h->wait(0.6);
  EXPECT_EQ(I::all_money, 3500);
}

TEST_F(Economy, AHintVideoShowsTheStagesHintHalfASecondAfterItsReward) {
  struct Case {
    int stage;
    const char* picture;
  };
  // The hint follows I::stage and not the loaded scene: every case runs in stage01. Stage 21 is
  // past the last hint, so the picture stays at no_video.
  const Case cases[] = {{7, "stage07"}, {1, "stage01"}, {20, "stage20"}, {21, "no_video"}};
  for (const Case& c : cases) {
    start(true, false, "stage01", c.stage);
    h->tap(Target::name("Hint_Btn"));
    float behind = I::second;
    watchVideo();
    // The tolerance is one and a half frames, so the single frame of the close passes and a second
    // one would fail.
    EXPECT_NEAR(I::second, behind, 1.5f / 60) << "only the close's frame ran, not the video";
    EXPECT_FALSE(shown("Hint_Popup")) << c.stage;
    h->wait(0.55);
    ASSERT_TRUE(shown("Hint_Popup")) << c.stage;
    EXPECT_TRUE(shown("Hint_Text")) << c.stage;
    EXPECT_EQ(sprite("Hint_Text"), std::string("sprites/economy/hints/") + c.picture + ".svg")
        << c.stage << (c.stage > 20 ? ": no stage, the picture stays" : "");
    EXPECT_EQ(words("hint_words"), std::string("hint_") + c.picture) << c.stage;
    float paused = I::second;
    h->wait(1);
    EXPECT_EQ(I::second, paused) << "the hint popup pauses the countdown";
    h->tap(Target::name("HintClose_Btn"));
    h->wait(0.4);
    EXPECT_EQ(I::popup_lock, 1) << c.stage;
    h->wait(0.2);
    EXPECT_EQ(I::popup_lock, 0) << c.stage;
  }
}

TEST_F(Economy, AHintVideoSkippedGivesNoHintAndNoNewVideo) {
  start(true, false);
  h->tap(Target::name("Hint_Btn"));
  h->wait(1);
  h->tap(Target::name(OfflineAds::kSkip));
  // Far longer than the half second a reward needs, so a hint that was merely late would be
  // caught.
  h->wait(2);
  EXPECT_FALSE(shown("Hint_Popup"));
  auto* hint = h->engine().find("Hint_Btn")->component<Hint_Open>();
  EXPECT_EQ(hint->get_kind, Hint_Open::kHint) << "the kind waits for the next press";
  // The only loaded video was used up by the skipped showing and the skip asked for no other, so
  // this press opens the popup with the no_video picture.
  h->tap(Target::name("Hint_Btn"));
  EXPECT_EQ(showing("kind"), "");
  EXPECT_EQ(sprite("Hint_Text"), "sprites/economy/hints/no_video.svg");
  EXPECT_TRUE(shown("Hint_Popup"));
}

TEST_F(Economy, ACoinRewardThenAHintInOneSceneEachComeHalfASecondAfterTheirReward) {
  start(true, false, "stage01", 7);
  h->tap(Target::name("Coin_Btn"));
  watchVideo();
  h->wait(0.55);
  ASSERT_EQ(I::all_money, 2500);
  h->tap(Target::name("CoinClose_Btn"));
  h->wait(ads().config().loadDelay + 0.1);  // the reward asked for the next video
  h->tap(Target::name("Hint_Btn"));
  watchVideo();
  // If the timer had kept the time counted for the coin reward, the hint would already be up
  // within these 0.4 s.
  h->wait(0.4);
  EXPECT_FALSE(shown("Hint_Popup")) << "the shared timer started again";
  h->wait(0.15);
  EXPECT_EQ(sprite("Hint_Text"), "sprites/economy/hints/stage07.svg");
}

TEST_F(Economy, TheStageClearShowsALoadedInterstitialWhenItsDrawIsOneInThree) {
  int shownCount = 0;
  const int runs = 12;
  for (uint64_t seed = 1; seed <= runs; ++seed) {
    start(true, false);
    // Reseeded after the scene has loaded, so draws made during loading cannot shift the one the
    // clear makes.
    h->engine().random().reseed(seed);
    // A second generator with the same seed foretells the engine's draw. This works only while the
    // clear's draw is the first one after the reseed.
    bool drawn = Random(seed).range(0, 3) == 1;  // the clear's one draw
    // Setting the goal flag by hand starts the stage clear without playing the stage.
    I::game_goal = 1;
    h->wait(1.05);
    ASSERT_TRUE(shown("next_btn")) << seed;
    EXPECT_EQ(showing("kind") == "interstitial", drawn) << "seed " << seed;
    shownCount += drawn;
  }
  // The seeds must give both outcomes, or the comparison in the loop would have tested only one of
  // them.
  EXPECT_GT(shownCount, 0);
  EXPECT_LT(shownCount, runs);

  uint64_t one = 1;
  while (Random(one).range(0, 3) != 1) ++one;
  start(false, false);
  h->engine().random().reseed(one);
  I::game_goal = 1;
  h->wait(1.05);
  EXPECT_TRUE(shown("next_btn"));
  EXPECT_EQ(showing("kind"), "") << "drawn, but nothing loaded: skipped";
}

// Finds the smallest seed whose first draw makes the game-over scene choose the given disp_flg: a
// draw of 1 gives 9, the other draw gives 1. Only 1 and 9 may be asked for, since no seed gives
// another value and the search would not end. It starts at 1 because begin() takes 0 as no seed.
uint64_t seedChoosing(int dispFlg) {
  uint64_t s = 1;
  while ((Random(s).range(0, 2) == 1 ? 9 : 1) != dispFlg) ++s;
  return s;
}

TEST_F(Economy, TheGameOverAdvertComesFromOneClientChosenHalfAndHalf) {
  int second = 0;
  const int runs = 24;
  for (uint64_t seed = 1; seed <= runs; ++seed) {
    // Uses begin() and not start(), so the flag is read as soon as it is chosen, before the
    // advert's timed checks can change it.
    begin(false, false, "gameover", 3, seed);
    int flg = h->engine().find("GameOver")->component<MenuOver_Btn>()->disp_flg;
    EXPECT_EQ(flg, Random(seed).range(0, 2) == 1 ? 9 : 1) << "seed " << seed;
    second += flg == 9;
  }
  // Of 24 seeds, 5 to 19 must choose the second client: loose enough for chance, tight enough to
  // catch a lopsided draw.
  EXPECT_GT(second, 4);
  EXPECT_LT(second, runs - 4);
}

TEST_F(Economy, TheGameOverShowsTheSecondClientsInterstitialAtTwoSeconds) {
  begin(false, true, "gameover", 3, seedChoosing(9));
  h->wait(1.95);
  EXPECT_EQ(showing("kind"), "");
  h->wait(0.1);
  EXPECT_EQ(showing("kind"), "interstitial");
  EXPECT_EQ(showing("client"), "second");
  EXPECT_EQ(h->engine().find("GameOver")->component<MenuOver_Btn>()->disp_flg, 0);
}

TEST_F(Economy, TheGameOverChecksTheFirstClientAtOneTwoAndThreeSeconds) {
  struct Case {
    const char* why;
    bool fill;
    float loadDelay;
    float showsAt;  // 0: never
    int retries;
  };
  const Case cases[] = {
      {"loaded at 1.5 s: the check at 2 s shows it", true, 1.5f, 2, 1},
      {"loaded at once: the check at 1 s shows it", true, 0.1f, 1, 0},
      {"no fill: three checks, then no advert", false, 1.0f, 0, 3},
  };
  for (const Case& c : cases) {
    // Built by hand and not through begin(), because the load delay too must be set before the
    // scene asks for its advert.
    h = std::make_unique<Session>(Session::Options{kAssets, ""});
    ads().setFill(c.fill, false);
    ads().setLoadDelay(c.loadDelay);
    h->engine().random().reseed(seedChoosing(1));
    I::stage = 3;
    h->scene("gameover");
    auto* menu = h->engine().find("GameOver")->component<MenuOver_Btn>();
    ASSERT_EQ(menu->disp_flg, 1) << c.why;
    for (float t : {1.0f, 2.0f, 3.0f}) {
      // Each wait is worked out from the frames already run, so the checks land at fixed times and
      // do not drift. After the first round about 1.05 s have passed, and the next wait is 2 -
      // 0.05 - 1.05 = 0.9 s.
      h->wait(t - 0.05 - h->engine().frameCount() / 60.0);
      // Strictly less here, because only an advert from an earlier check can be up; the check
      // after the wait also counts the one at t itself. An advert due at 2 s is absent before 2,
      // present after 2 and still there before 3.
      EXPECT_EQ(showing("kind"), c.showsAt > 0 && c.showsAt < t ? "interstitial" : "")
          << c.why << ", just before " << t << " s";
      h->wait(0.1);
      EXPECT_EQ(showing("kind"), c.showsAt > 0 && c.showsAt <= t ? "interstitial" : "")
          << c.why << ", just after " << t << " s";
    }
    EXPECT_EQ(menu->retry_cnt, c.retries) << c.why;
    if (!c.fill) {
      h->wait(1);
      EXPECT_EQ(menu->retry_cnt, 3) << "no fourth check";
      h->tap(Target::name("Retry_Btn"));
      h->step();
      EXPECT_EQ(h->engine().sceneName(), "stage03") << "the scene stays usable";
    }
  }
}

TEST_F(Economy, LeavingTheGameOverHidesAndPausesItsBanner) {
  for (const char* button : {"Retry_Btn", "Title_Btn"}) {
    // The chosen client has no fill, so no interstitial covers the buttons, while the second
    // client can still fill the banner.
    start(false, true, "gameover", 2, seedChoosing(1));  // the first client, which has no fill
    Json banner = ads().state()["banners"][0];
    ASSERT_EQ(banner["client"], "second") << button;
    ASSERT_EQ(banner["state"], "ready") << button;
    EXPECT_EQ(banner["hidden"], false) << button;
    h->tap(Target::name(button));
    // The state is read again between the tap and the next step, the one moment when the hidden
    // view still exists.
    banner = ads().state()["banners"][0];
    EXPECT_EQ(banner["hidden"], true) << button << ": hidden before the scene changes";
    EXPECT_EQ(banner["paused"], true) << button;
    EXPECT_EQ(I::video_disp, 0) << button;
    h->step();
    Json after = ads().state();
    // The title carries a banner view of its own; the hidden one went with its scene.
    for (const Json& b : after["banners"])
      EXPECT_FALSE(b["hidden"].get<bool>()) << button << ": the view went with its scene";
  }
}

// The title's and the select screen's banner pieces, as they ship, in one scene: each hider
// answers its own request only, and the title's writes its log line.
TEST_F(Economy, EachBannerHiderAnswersItsOwnRequest) {
  TempAssets a;
  a.gameSettings();
  for (const char* prefab : {"banner", "banner_title", "banner_select"}) {
    std::ifstream in(kAssets + "/prefabs/" + prefab + ".json");
    std::stringstream text;
    text << in.rdbuf();
    a.file(std::string("prefabs/") + prefab + ".json", text.str());
  }
  // The third view gets its Banner_Hide through an override, so that all three hiders stand in one
  // scene and a request answered by the wrong one would show.
  a.file("scenes/hiders.json", R"({"objects": [
      {"prefab": "prefabs/banner_title.json"},
      {"prefab": "prefabs/banner_select.json"},
      {"prefab": "prefabs/banner.json", "overrides": {"Banner_View": {"components": [{"type": "Banner_Hide"}]}}}]})");
  struct Case {
    int* request;
    int hidden;  // index of the view that hides: title, select, game over
    bool logs;
  };
  const Case cases[] = {
      {&I::video03_disp, 0, true}, {&I::video02_disp, 1, false}, {&I::video_disp, 2, false}};
  for (const Case& c : cases) {
    h = std::make_unique<Session>(Session::Options{a.root(), ""});
    ads().setFill(false, true);
    h->scene("hiders");
    h->wait(1.1);
    *c.request = 1;
    h->step();
    // The hider puts the flag back to 0, so one request hides once.
    EXPECT_EQ(*c.request, 0);
    Json banners = ads().state()["banners"];
    ASSERT_EQ(banners.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(banners[i]["hidden"], i == c.hidden) << "view " << i << ", request " << c.hidden;
      EXPECT_EQ(banners[i]["paused"], i == c.hidden) << "view " << i << ", request " << c.hidden;
    }
    Json log = h->dump()["log"];
    // For the title's hider the log must hold exactly this one line; for the others it must not.
    EXPECT_EQ(log.size() == 1 && log[0] == "広告削除", c.logs) << log.dump();
  }
}

TEST_F(Economy, ABannerViewWithIdentifiersOfTheWrongShapeStaysEmptyAndLogsNoKey) {
  const std::string key = "0123456789ABCDEF0123456789abcdef01234567";  // upper case
  TempAssets a;
  a.gameSettings();
  a.file("scenes/v.json", R"({"objects": [{"name": "Canvas", "canvas": true, "children": [
      {"name": "View", "components": [{"type": "SecondAdBanner", "api_key": ")" +
                              key + R"(", "spot_id": "210003"}]}]}]})");
  h = std::make_unique<Session>(Session::Options{a.root(), ""});
  // Both clients would fill, so an empty banner list can only come from the identifiers being
  // refused.
  ads().setFill(true, true);
  h->scene("v");
  h->wait(1.1);
  EXPECT_TRUE(ads().state()["banners"].empty());
  Json log = h->dump()["log"];
  ASSERT_EQ(log.size(), 1u);
  std::string line = log[0];
  // The line has to name the component and its object, so the wrong entry can be found in the
  // scene without the key being printed.
  EXPECT_NE(line.find("SecondAdBanner on View"), std::string::npos) << line;
  EXPECT_EQ(line.find(key), std::string::npos) << line;
}

}  // namespace
}  // namespace gu::test
