// The offline advertising clients and the engine's pause: loads end by the fill and the delay,
// events reach the game at the start of a frame, a full-screen advert stops the scene (steps,
// pointer, sounds) while it keeps its own clock, banners keep their presses, and the settings
// refuse identifiers of the wrong shape without ever quoting a key.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

#include "economy/ad_setup.h"
#include "game.h"
#include "platform/ads/offline_ads.h"
#include "platform/assets/load_error.h"
#include "session/script.h"
#include "session/session.h"
#include "support.h"

namespace gu::test {
namespace {

// Counts its frames, plays a looping sound, and notes a click of its object's button.
class Ticker : public Component {
 public:
  // Static because the scene loader creates the component and the tests hold no pointer to it. The
  // counts outlive a scene, so AdsScene zeroes them before it loads one.
  static int frames;
  static int clicks;
  AudioSource music;
  void fields(Fields& f) override { f("music", music); }
  void handlers(Handlers& h) override { h("Click", &Ticker::Click); }
  void setUp() override { music.play(); }
  void frame() override { ++frames; }
  void Click() { ++clicks; }
};
int Ticker::frames = 0;
int Ticker::clicks = 0;

// Built once on first use and kept for the whole program, since TestEngine hands the engine the
// address of this registry and not a copy.
const ComponentRegistry& registry() {
  static ComponentRegistry r = [] {
    ComponentRegistry x;
    x.add<Ticker>("Ticker");
    return x;
  }();
  return r;
}

// What the engine tells the sound output.
struct RecordingOut : AudioOut {
  std::vector<std::string> calls;
  void play(int, const Pcm&, bool, float) override { calls.push_back("play"); }
  void stop(int) override { calls.push_back("stop"); }
  void pause(int) override { calls.push_back("pause"); }
  void resume(int) override { calls.push_back("resume"); }
  void stopAll() override { calls.push_back("stopAll"); }
};

OfflineAdLook testLook() {
  OfflineAdLook l;
  l.backdrop = "backdrop.svg";
  l.closeButton = "close.svg";
  l.skipButton = "skip.svg";
  l.advertWord = "Advert";
  l.skipWord = "Skip";
  l.rewardIn = "Reward in {n}";
  l.rewardEarned = "Done";
  l.houseAds = {{"banner.svg", "picture.svg", "Headline", "Tagline"}};
  return l;
}

// A scene whose ticker runs under the adverts. The button sits where the bottom banner goes.
struct AdsScene {
  // Declared before the engine so that it is destroyed after it: members go in reverse order, and
  // the destructor of TempAssets deletes the files and folders.
  TempAssets assets;
  std::unique_ptr<TestEngine> t;
  std::shared_ptr<OfflineAds> ads;
  RecordingOut out;
  std::unique_ptr<FirstAdClient> first;    // kept here so tests can call them directly
  std::unique_ptr<SecondAdClient> second;  // (the engine gets its own pair)

  explicit AdsScene(OfflineAdConfig config = {}) {
    assets.file("sprites/sq.svg", kSquareSvg);
    assets.file("sounds/hum.json", R"({"wave": "sine", "pitch": "C4", "duration": 0.5})");
    assets.file("scenes/s.json", R"({"objects": [
        {"name": "T", "components": [{"type": "Ticker", "music": {"sound": "sounds/hum.json", "loop": true}}]},
        {"name": "Canvas", "canvas": true, "children": [
          {"name": "Low", "position": [360, 1230], "sprite": {"image": "sprites/sq.svg", "size": [200, 80]},
           "button": {"click": "T/Ticker.Click"}}]}]})");
    t = std::make_unique<TestEngine>(assets, registry());
    ads = std::make_shared<OfflineAds>(config, testLook());
    first = ads->makeFirstClient();
    second = ads->makeSecondClient();
    t->engine->setAdClients(ads->makeFirstClient(), ads->makeSecondClient(), ads);
    t->engine->setAudioOut(&out);
    Ticker::frames = Ticker::clicks = 0;
    t->engine->loadScene("s");
    t->step();
  }
  // Whole frames at 60 a second. The added half rounds to the nearest frame, so 0.9 gives 54 and a
  // product that falls just below a whole number does not lose a frame.
  void wait(float seconds) { t->step(int(seconds * 60 + 0.5f)); }
  // Taps a canvas point: down in one frame, up in the next.
  void tap(Vec2 at) {
    // A frame carries one pointer input, so the press and the release need a frame each. One tap
    // therefore moves the engine on by two frames, which the frame counts in the tests rely on.
    t->stepAt(at, true, true, false);
    t->stepAt(at, false, false, true);
  }
  // Gives the first item drawn for the object, or null when nothing is drawn for it. An item may
  // have no object, hence the check before the comparison. Use the result before the next step,
  // which can change the list.
  const DrawItem* drawn(const std::string& name) const {
    for (const DrawItem& d : t->engine->drawList().items)
      if (d.object && *d.object == name) return &d;
    return nullptr;
  }
  // A failed ASSERT leaves just this helper and not the calling test, which then goes on without
  // the tap.
  void tapDrawn(const std::string& name) {
    const DrawItem* d = drawn(name);
    ASSERT_NE(d, nullptr) << name << " is not on screen";
    tap(d->centre);
  }
};

TEST(OfflineAds, ALoadEndsAfterTheDelayAndSucceedsByTheFillAtItsStart) {
  struct Case {
    const char* why;
    bool fillAtStart;
    bool fillLater;  // set right after the load started
    bool loaded;
  };
  // The fill is set before the load and again right after it, so the two cases where the values
  // differ tell which one counts. With true and then false the advert still arrives; with false
  // and then true it does not.
  const Case cases[] = {
      {"fill: ready after the delay", true, true, true},
      {"no fill: never ready", false, false, false},
      {"fill taken away during the load: still ready", true, false, true},
      {"fill given during the load: still none", false, true, false},
  };
  for (const Case& c : cases) {
    OfflineAdConfig config;
    config.loadDelay = 1.0f;
    AdsScene s(config);
    s.ads->setFill(c.fillAtStart, c.fillAtStart);
    auto interstitial = s.first->createInterstitial("unit");
    int failures = 0;
    // Held in a named variable, because the registration ends with its Subscription. It listens to
    // the rewarded video alone, so the interstitial's failure is not counted and a load without
    // fill gives exactly 1.
    auto failed =
        s.first->rewardedVideo().failedToLoad.subscribe([&](const std::string&) { ++failures; });
    interstitial->load();
    s.first->rewardedVideo().load(AdRequest{}, "unit");
    s.ads->setFill(c.fillLater, c.fillLater);
    // 54 frames, 0.9 s of the 1.0 s delay. The 12 frames waited further down bring it to 1.1 s,
    // past the end of the load.
    s.wait(0.9f);
    EXPECT_FALSE(interstitial->isLoaded()) << c.why << ": not before the delay";
    EXPECT_EQ(failures, 0) << c.why;
    s.wait(0.2f);
    EXPECT_EQ(interstitial->isLoaded(), c.loaded) << c.why;
    EXPECT_EQ(s.first->rewardedVideo().isLoaded(), c.loaded) << c.why;
    EXPECT_EQ(failures, c.loaded ? 0 : 1) << c.why << ": one failed-to-load event";
  }
}

TEST(OfflineAds, AFullScreenAdvertStopsTheSceneAndItsSoundsUntilItCloses) {
  OfflineAdConfig config;
  config.loadDelay = 0;
  AdsScene s(config);
  auto interstitial = s.first->createInterstitial("unit");
  interstitial->load();
  s.t->step();
  ASSERT_TRUE(interstitial->isLoaded());
  int before = Ticker::frames;
  long engineFrames = s.t->engine->frameCount();
  s.out.calls.clear();

  interstitial->show();
  EXPECT_FALSE(interstitial->isLoaded()) << "a shown advert is used up";
  s.wait(0.5f);
  EXPECT_EQ(Ticker::frames, before) << "no frame steps behind the advert";
  EXPECT_EQ(s.t->engine->frameCount(), engineFrames + 30) << "the engine itself keeps going";
  EXPECT_EQ(s.out.calls, std::vector<std::string>{"pause"}) << "the music pauses";
  EXPECT_EQ(s.drawn(OfflineAds::kClose), nullptr) << "no close button in the first second";
  // 33 frames on top of the first 30 make 1.05 s of the advert's own clock, just past the second
  // in which it cannot be closed.
  s.wait(0.55f);
  ASSERT_NE(s.drawn(OfflineAds::kClose), nullptr) << "closeable after one second";
  EXPECT_EQ(Ticker::frames, before);

  s.tapDrawn(OfflineAds::kClose);
  EXPECT_FALSE(s.ads->coversGame());
  // The tap takes two frames. During the press the advert still covers the scene; the release
  // closes it before the scene steps, so the count goes up by 1 and not by 2.
  EXPECT_EQ(Ticker::frames, before + 1) << "the frame of the release already runs the scene";
  EXPECT_EQ(s.out.calls, (std::vector<std::string>{"pause", "resume"}));
  EXPECT_EQ(Ticker::clicks, 0) << "the close press never reached the scene";
}

TEST(OfflineAds, AVideoPaysAtItsEndAndClosesOnlyWhenClosed) {
  OfflineAdConfig config;
  config.loadDelay = 0;
  config.videoLength = 2;
  AdsScene s(config);
  RewardedVideo& video = s.first->rewardedVideo();
  std::vector<std::string> events;
  // Events come at the start of a frame: before the scene's frame step of that frame.
  auto rewarded = video.rewarded.subscribe(
      [&](const Reward&) { events.push_back("rewarded@" + std::to_string(Ticker::frames)); });
  auto closed =
      video.closed.subscribe([&] { events.push_back("closed@" + std::to_string(Ticker::frames)); });
  video.load(AdRequest{}, "unit");
  s.t->step();
  video.show();
  // Ticker stands still at this count while the video covers the scene, so an event that carries
  // another number was delivered at the wrong time.
  int frozen = Ticker::frames;
  s.wait(1.9f);
  EXPECT_TRUE(events.empty()) << "no reward before the end";
  ASSERT_NE(s.drawn(OfflineAds::kSkip), nullptr);
  EXPECT_EQ(s.drawn(OfflineAds::kClose), nullptr);
  s.wait(0.2f);
  EXPECT_EQ(events, std::vector<std::string>{"rewarded@" + std::to_string(frozen)});
  EXPECT_TRUE(s.ads->coversGame()) << "the video stays until the player closes it";
  s.wait(3);
  EXPECT_EQ(events.size(), 1u);
  s.tapDrawn(OfflineAds::kClose);
  // The release frame both delivers the event and steps the scene. Had the step come first, the
  // event would read frozen + 1.
  EXPECT_EQ(events.back(), "closed@" + std::to_string(frozen)) << "delivered before the frame step";
  EXPECT_FALSE(s.ads->coversGame());
}

TEST(OfflineAds, SkippingAVideoClosesItWithoutTheReward) {
  OfflineAdConfig config;
  config.loadDelay = 0;
  AdsScene s(config);
  int rewards = 0, firstClosed = 0, secondClosed = 0;
  auto r = s.first->rewardedVideo().rewarded.subscribe([&](const Reward&) { ++rewards; });
  auto c = s.first->rewardedVideo().closed.subscribe([&] { ++firstClosed; });
  auto coinVideo = s.second->createInterstitialVideo("210002", "key");
  auto c2 = coinVideo->closed.subscribe([&] { ++secondClosed; });
  s.first->rewardedVideo().load(AdRequest{}, "unit");
  coinVideo->load();
  s.t->step();
  // Both are shown in the same frame: the first takes the screen and the second waits behind it.
  // Closing the first must bring the second up without another call to show.
  s.first->rewardedVideo().show();
  coinVideo->show();
  s.wait(1);
  s.tapDrawn(OfflineAds::kSkip);
  EXPECT_EQ(firstClosed, 1);
  EXPECT_EQ(rewards, 0);
  EXPECT_TRUE(s.ads->coversGame()) << "the second video waited its turn and shows now";
  EXPECT_EQ(s.ads->state()["showing"]["client"], "second");
  s.wait(1);
  s.tapDrawn(OfflineAds::kSkip);
  EXPECT_EQ(secondClosed, 1);
  EXPECT_FALSE(s.ads->coversGame());
}

TEST(OfflineAds, AnEventForAnAdvertOrListenerThatHasGoneIsDropped) {
  OfflineAdConfig config;
  config.loadDelay = 0;
  config.videoLength = 1;
  AdsScene s(config);
  auto video = s.second->createInterstitialVideo("210002", "key");
  int heard = 0;
  Subscription sub = video->closed.subscribe([&] { ++heard; });
  video->load();
  s.t->step();
  video->show();
  // Destroys the advert object while its video is on screen. The video plays on and can still be
  // closed, but the closed event is no longer delivered, although the Subscription is still held.
  video.reset();  // its scene went while the video played
  s.wait(1.1f);
  s.tapDrawn(OfflineAds::kClose);
  EXPECT_EQ(heard, 0);

  s.first->rewardedVideo().load(AdRequest{}, "unit");
  s.t->step();
  s.first->rewardedVideo().show();
  {
    // Registered in an inner scope on purpose: the Subscription ends at the closing brace, before
    // the 1 s video does. Here the advert itself lives on and it is the listener that has gone,
    // the reverse of the half above.
    Subscription gone =
        s.first->rewardedVideo().rewarded.subscribe([&](const Reward&) { ++heard; });
  }
  s.wait(1.1f);
  EXPECT_EQ(heard, 0) << "a registration ends with its Subscription";
}

TEST(OfflineAds, ABannerShowsWhileItsViewLivesAndKeepsItsPresses) {
  OfflineAdConfig config;
  config.loadDelay = 0.5f;
  AdsScene s(config);
  // Where the button Low stands and where the bottom banner will lie. The same point is tapped
  // three times, and the button must get the first and the third tap but not the second.
  Vec2 low{360, 1230};
  s.tap(low);
  EXPECT_EQ(Ticker::clicks, 1) << "no banner yet: the button under it works";

  auto banner = s.first->createBannerView("unit", AdSize::fullWidth(), AdPosition::Bottom);
  banner->load(AdRequest{});
  s.wait(0.6f);
  const DrawItem* strip = s.drawn("Ad_Banner");
  ASSERT_NE(strip, nullptr);
  EXPECT_FLOAT_EQ(strip->size.x, kCanvasWidth) << "full width";
  EXPECT_FLOAT_EQ(strip->centre.y + strip->size.y / 2, kCanvasHeight) << "at the bottom";
  s.tap(low);
  EXPECT_EQ(Ticker::clicks, 1) << "a press on the banner is the banner's";
  EXPECT_FALSE(s.ads->coversGame()) << "a banner never stops the game";

  auto view = s.second->createBannerView("key", "210003");
  view->place({360, 60}, {640, 100});
  view->load();
  s.wait(0.6f);
  int strips = 0;
  // Counts pictures alone, so other items drawn under the same object name do not add to the
  // number. One picture for each client's banner makes 2.
  for (const DrawItem& d : s.t->engine->drawList().items)
    strips += d.object && *d.object == "Ad_Banner" && d.kind == DrawItem::Kind::Image;
  EXPECT_EQ(strips, 2);
  view->pause();
  view->hide();
  // The second way for a banner to go: the other client's view above is hidden but still alive,
  // while this one is destroyed. The step that follows lets the draw list catch up with both.
  banner.reset();
  s.t->step();
  EXPECT_EQ(s.drawn("Ad_Banner"), nullptr) << "hidden, and gone with its owner";
  s.tap(low);
  EXPECT_EQ(Ticker::clicks, 2);
}

TEST(OfflineAds, TheSecondClientsInterstitialIsOneForTheProgram) {
  OfflineAdConfig config;
  config.loadDelay = 0.5f;
  AdsScene s(config);
  s.second->showInterstitial();
  s.t->step();
  EXPECT_FALSE(s.ads->coversGame()) << "nothing loaded: show does nothing";
  s.second->loadInterstitial("key", "210001");
  s.wait(0.3f);
  // The two waits of 0.3 s make 0.6 s from the first request, past the 0.5 s delay. If this call
  // started the load again, just 0.3 s would have passed by the time of the show below, and
  // nothing would appear.
  s.second->loadInterstitial("key", "210001");  // asked again while loading: the same load
  s.wait(0.3f);
  s.second->showInterstitial();
  s.t->step();
  EXPECT_EQ(s.ads->state()["showing"]["kind"], "interstitial");
  EXPECT_EQ(s.ads->state()["showing"]["client"], "second");
}

// Every advert identifier of the settings, refused with the setting's place and without the
// value when it is a key.
TEST(AdvertSettings, BadIdentifiersStopTheStartWithALocatedMessageThatNeverShowsAKey) {
  struct Case {
    const char* setting;
    Json value;
  };
  // Forty lower-case hexadecimal digits, the shape of a key. The key cases below spoil it in one
  // way at a time: 39 characters, 41, capitals, a letter g, a leading space. An empty string and a
  // plain number follow.
  const std::string good = "0123456789abcdef0123456789abcdef01234567";
  const Case cases[] = {
      {"ads_second_coin_key", good.substr(0, 39)},
      {"ads_second_coin_key", good + "8"},
      {"ads_second_coin_key", "0123456789ABCDEF0123456789abcdef01234567"},
      {"ads_second_coin_key", "0123456789abcdefg123456789abcdef01234567"},
      {"ads_second_gameover_key", " 123456789abcdef0123456789abcdef01234567"},
      {"ads_second_gameover_key", ""},
      {"ads_second_gameover_key", 12345},
      {"ads_second_coin_spot", "12345"},
      {"ads_second_coin_spot", "1234567"},
      {"ads_second_gameover_spot", "12a456"},
      {"ads_second_gameover_spot", "-12345"},
      {"ads_second_gameover_spot", 123456},
      {"ads_first_app_id", ""},
      {"ads_first_rewarded_unit", "has space"},
      {"ads_offline_load_delay", -1},
      {"ads_offline_video_length", 0.5},
  };
  auto specs = game::settingSpecs();
  for (const Case& c : cases) {
    Json file = {{c.setting, c.value}};
    std::string shown = c.value.dump();
    try {
      Settings::parse(file, "assets/settings/game.json", specs);
      ADD_FAILURE() << c.setting << " = " << shown << " was accepted";
    } catch (const LoadError& e) {
      std::string what = e.what();
      EXPECT_EQ(e.place(), std::string("/") + c.setting) << what;
      // A search with rfind from position 0 can match at the start alone, so a result of 0 means
      // the message begins with the file name and the place. The same idiom tests prefixes further
      // down.
      EXPECT_EQ(what.rfind("assets/settings/game.json: /", 0), 0u) << what;
      bool secret = std::string(c.setting).find("_key") != std::string::npos;
      // Values that are not strings are skipped because get would throw on them, and empty ones
      // because a search for an empty string matches at position 0, which would look like a leaked
      // key.
      if (secret && c.value.is_string() && !c.value.get<std::string>().empty()) {
        EXPECT_EQ(what.find(c.value.get<std::string>()), std::string::npos)
            << c.setting << ": the message shows the key: " << what;
      }
    }
  }
}

// No identifier is built into the program: each comes from the settings file, which gives them
// all in their right shapes.
TEST(AdvertSettings, TheProgramHoldsNoIdentifierAndTheShippedFileGivesEachInItsShape) {
  AssetRoot assets(std::string(GOINGUP_SOURCE_DIR) + "/assets");
  Settings shipped = Settings::load(assets, "settings/game.json", game::settingSpecs());
  for (const SettingSpec& setting : game::settingSpecs()) {
    if (setting.key.rfind("ads_first_", 0) != 0 && setting.key.rfind("ads_second_", 0) != 0)
      continue;
    // An identifier compiled into the program would show here as a default that is not empty. The
    // check below returns its complaint as text, so an empty result means the shipped value is
    // accepted.
    EXPECT_EQ(setting.defaultValue, "") << setting.key;
    EXPECT_EQ(setting.check(Json(shipped.string(setting.key))), "") << setting.key;
  }
  EXPECT_TRUE(shipped.flag("ads_offline_fill_first"));
  EXPECT_TRUE(shipped.flag("ads_offline_fill_second"));
  // Nor do the programs carry the shipped keys in their bytes.
  for (const char* program : {GOINGUP_BINARY, GOINGUP_HEADLESS_BINARY}) {
    std::ifstream in(program, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Without this stop, a program file that could not be read would give an empty string, and the
    // search for the keys would pass without having looked at anything.
    ASSERT_FALSE(bytes.empty()) << program;
    for (const char* key : {"ads_second_gameover_key", "ads_second_coin_key"})
      EXPECT_EQ(bytes.find(shipped.string(key)), std::string::npos) << program << " holds " << key;
  }
}

// A settings file without one of a client's identifiers turns that client off, said in one log
// line that names the setting; the other client fills as before.
TEST(AdvertSettings, AMissingIdentifierTurnsItsClientOffWithOneLine) {
  struct Case {
    const char* left_out;
    bool firstOn, secondOn;
  };
  const Case cases[] = {
      {"ads_first_app_id", false, true},
      {"ads_first_rewarded_unit", false, true},
      {"ads_second_coin_key", true, false},
      {"ads_second_gameover_spot", true, false},
  };
  std::ifstream in(std::string(GOINGUP_SOURCE_DIR) + "/assets/settings/game.json");
  Json full = Json::parse(in);
  for (const Case& c : cases) {
    Json settings = full;
    settings.erase(c.left_out);
    TempAssets a;
    a.file("settings/game.json", settings.dump());
    a.file("scenes/s.json", R"({"objects": [{"name": "Canvas", "canvas": true, "children": [
        {"name": "View", "components": [{"type": "SecondAdBanner", "api_key":
         "56071ca3c1fb6cb453f36e5707b38deed584ae73", "spot_id": "210003"}]}]}]})");
    Session h({a.root(), ""});
    // An ASSERT, since the first line is read next. Exactly one line also means that the client
    // still on adds no message of its own.
    ASSERT_EQ(h.log().lines().size(), 1u) << c.left_out;
    EXPECT_EQ(h.log().lines()[0], std::string("ads: no ") + c.left_out + " in the settings; the " +
                                      (c.firstOn ? "second" : "first") + " advert client is off");
    // Fill for both clients, so an advert that does not come is missing because its client is off
    // and not for want of fill.
    offlineAds(h.engine())->setFill(true, true);
    h.scene("s");
    h.wait(1.1);
    EXPECT_EQ(offlineAds(h.engine())->state()["banners"].size(), c.secondOn ? 1u : 0u)
        << c.left_out << ": the second client's banner";
    h.engine().firstAds().rewardedVideo().load(AdRequest{}, "goingup-rewarded");
    h.wait(1.1);
    EXPECT_EQ(h.engine().firstAds().rewardedVideo().isLoaded(), c.firstOn)
        << c.left_out << ": the first client's video";
  }
}

TEST(AdvertScriptLines, FillForBothOrOneClientAndLocatedFaults) {
  struct Case {
    const char* script;
    bool first, second;
    const char* error;  // "" when the script is fine
  };
  // A Session starts with both fills off, though the shipped settings flag both on: the script
  // that names the second client alone leaves the first at false. A later line wins over an
  // earlier one, and the number in a fault counts script lines from 1, blank ones included.
  const Case cases[] = {
      {"ads fill yes", true, true, ""},
      {"ads fill yes\nads fill no", false, false, ""},
      {"ads fill yes\nads fill first no", false, true, ""},
      {"ads fill second yes", false, true, ""},
      {"ads fill maybe", false, false, "1: expected yes, no, first or second"},
      {"\nads fill first perhaps", false, false, "2: expected yes or no"},
      {"ads load yes", false, false, "1: expected \"ads fill\""},
      {"ads fill yes please", false, false, "1: unexpected \"please\""},
  };
  for (const Case& c : cases) {
    Session h({std::string(GOINGUP_SOURCE_DIR) + "/assets", ""});
    std::ostringstream out;
    std::string error;
    try {
      runScript(h, c.script, out);
    } catch (const SessionError& e) {
      error = e.what();
    }
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.script << " gave \"" << error << "\"";
    if (*c.error) continue;
    const OfflineAdConfig& config = offlineAds(h.engine())->config();
    EXPECT_EQ(config.fillFirst, c.first) << c.script;
    EXPECT_EQ(config.fillSecond, c.second) << c.script;
  }
}

}  // namespace
}  // namespace gu::test
