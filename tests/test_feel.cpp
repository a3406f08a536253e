// What the player sees and hears around the game's state, which it never changes: the pause,
// the player's settings, the last five seconds, the clear's count-up, the fades between
// scenes, the floor's goal and the first floor's pointing hand.
#include <gtest/gtest.h>

#include "app/temp_dir.h"
#include "game.h"
#include "goingup_version.h"
#include "platform/audio/synth.h"
#include "platform/render/text.h"
#include "play.h"
#include "state/player_settings.h"

namespace gu::test {
namespace {

using I = Inisial;

// Keeps the play calls in order and ignores the rest, so music() counts the times music was
// started, not what is still playing. A stop or pause leaves no trace here.
struct SoundRecorder : AudioOut {
  std::vector<std::pair<int, bool>> plays;  // (id, music)
  void play(int id, const Pcm& pcm, bool, float) override { plays.push_back({id, pcm.isMusic}); }
  void stop(int) override {}
  void pause(int) override {}
  void resume(int) override {}
  void stopAll() override {}
  int music() const {
    int n = 0;
    for (auto& p : plays) n += p.second;
    return n;
  }
};

TEST(Pause, TheFloorStandsStillUntilResumed) {
  Player p(1, 1500);
  ASSERT_TRUE(p.buyAndClose("apple"));
  p.use(1);  // a reaction under way
  p.h().wait(0.5);
  p.h().tap(Target::name("Pause_Btn"));
  ASSERT_TRUE(p.shown("Pause_Popup"));
  // Both readings are taken once the popup is open, so whatever ran while the button was tapped is
  // left out of the comparison.
  float left = I::second;
  Json before = p.h().dump();
  p.h().wait(3.0);
  Json during = p.h().dump();
  EXPECT_EQ(I::second, left) << "the countdown stands still";
  EXPECT_EQ(during["objects"]["bba"]["scale"], before["objects"]["bba"]["scale"]) << "so does she";
  EXPECT_TRUE(p.flag("apple_flg")) << "and her reaction's timer";
  p.h().tap(Target::name("Resume_Btn"));
  EXPECT_FALSE(p.shown("Pause_Popup"));
  // Half a second of the 1.5 s reaction passed before the pause, so about 1.0 s is left and 1.1 s
  // outlasts it.
  p.h().wait(1.1);
  EXPECT_FALSE(p.flag("apple_flg")) << "the reaction ends 1.5 s after the use, pause aside";
  EXPECT_LT(I::second, left - 1.0f);
}

TEST(Pause, QuitAsksFirstThenLeavesForTheTitleLikeHome) {
  Player p(2, 1500);
  p.h().tap(Target::name("Pause_Btn"));
  p.h().tap(Target::name("Quit_Btn"));
  ASSERT_TRUE(p.shown("Quit_Confirm"));
  p.h().tap(Target::name("QuitNo_Btn"));
  EXPECT_FALSE(p.shown("Quit_Confirm"));
  EXPECT_TRUE(p.shown("Pause_Popup")) << "still paused";
  p.h().tap(Target::name("Quit_Btn"));
  // Set by hand so that the 0 expected below can only come from a reset; a lock that was free all
  // along would prove nothing.
  I::popup_lock = 1;
  p.h().tap(Target::name("QuitYes_Btn"));
  p.h().step();
  EXPECT_EQ(p.scene(), "title");
  EXPECT_EQ(I::popup_lock, 0) << "the stage state is reset on the way out";
  EXPECT_FALSE(p.h().engine().paused());
}

TEST(Pause, TheBackGestureOpensThePauseAndClosesIt) {
  Player p(1, 1500);
  p.h().engine().requestBack();
  p.h().step();
  EXPECT_TRUE(p.shown("Pause_Popup"));
  EXPECT_TRUE(p.h().engine().paused());
  p.h().engine().requestBack();
  p.h().step();
  EXPECT_FALSE(p.shown("Pause_Popup"));
  EXPECT_FALSE(p.h().engine().paused());
}

TEST(Pause, ABackGestureDuringADragWaitsForTheFingerToLift) {
  Player p(1, 1500);
  ASSERT_TRUE(p.buyAndClose("apple"));
  p.h().press(Target::name("item01"));
  p.h().move(Target::name("bba"));
  // The request is made once and not repeated: it stays pending through the release, and the step
  // after that opens the pause.
  p.h().engine().requestBack();
  p.h().step();
  EXPECT_FALSE(p.h().engine().paused()) << "not with the item in hand";
  p.h().release();
  EXPECT_TRUE(p.flag("apple_flg")) << "the drag ended as a use, in a running scene";
  p.h().step();
  EXPECT_TRUE(p.h().engine().paused()) << "then the pause";
}

TEST(Settings, ASwitchSurvivesARestartAndSilencesTheMusic) {
  // Declared before both sessions, so the folder outlives them. The first session ends with its
  // block, and the second can then know the switch only from what was stored there.
  TempDir store;
  std::string dir = store.create("goingup-settings");
  const std::string assets = std::string(GOINGUP_SOURCE_DIR) + "/assets";
  {
    Session h({assets, dir});
    h.scene("title");
    h.tap(Target::name("Settings_Btn"));
    h.tap(Target::name("Music_Toggle"));
    EXPECT_EQ(h.store().get(player_settings::kMusic), 0);
    EXPECT_EQ(h.dump()["objects"]["Music_Toggle"]["sprite"], "sprites/ui/btn_off.svg");
  }
  Session again({assets, dir});
  SoundRecorder out;
  // Attached before the floor's scene loads, so a music start that came with the scene would be
  // counted.
  again.engine().setAudioOut(&out);
  EXPECT_FALSE(again.engine().audio().musicOn()) << "applied at the start";
  I::stage = 1;
  again.scene("stage01");
  again.wait(0.5);
  EXPECT_EQ(out.music(), 0) << "no music plays";
  again.tap(Target::name("Pause_Btn"));
  again.tap(Target::name("Music_Toggle"));
  EXPECT_EQ(out.music(), 1) << "switched on again, the floor's music starts at once";
  EXPECT_EQ(again.store().get(player_settings::kMusic), 1);
}

TEST(Settings, ThePopupShowsTheGamesVersion) {
  Session h({std::string(GOINGUP_SOURCE_DIR) + "/assets", ""});
  h.scene("title");
  EXPECT_EQ(h.engine().find("Version_Text"), nullptr) << "not before the popup opens";
  h.tap(Target::name("Settings_Btn"));
  GameObject* version = h.engine().find("Version_Text");
  ASSERT_NE(version, nullptr);
  ASSERT_NE(version->text(), nullptr);
  // The two literals are joined at compile time, so GOINGUP_VERSION has to be a string literal.
  EXPECT_EQ(version->text()->literal, "v" GOINGUP_VERSION);
}

TEST(Settings, TheVibrationSwitchShowsOnlyWhereTheDeviceCanVibrate) {
  Player p(1, 1500);
  // The pause popup is opened first, since a switch missing from a closed popup would say nothing
  // about the device.
  p.h().tap(Target::name("Pause_Btn"));
  EXPECT_FALSE(p.shown("Vibration_Toggle")) << "no vibrator in a headless run";
}

// The bars around the canvas (desktop letterbox, phone page) take the scene's backdrop, so a
// scene that forgets it gets bars that fight its edges.
TEST(Backdrop, EveryScreenThePlayerSeesNamesItsOwn) {
  const std::string assets = std::string(GOINGUP_SOURCE_DIR) + "/assets";
  Session h({assets, ""});
  // The names come from the assets, so a scene added there is checked without a change here.
  for (const std::string& name : game::sceneNames(h.engine().assets())) {
    if (name == "sandbox") continue;  // a developer's scene
    h.scene(name);
    const Color& c = h.engine().drawList().clear;
    // One differing channel is enough to pass, and alpha is not compared.
    EXPECT_FALSE(c.r == kDefaultBackdrop.r && c.g == kDefaultBackdrop.g &&
                 c.b == kDefaultBackdrop.b)
        << name << " keeps the default backdrop: set its main camera's \"backdrop\"";
  }
}

TEST(LastSeconds, TheTimerTurnsRedAndTicksEverySecond) {
  Player p(1, 1500);
  // The waits are chosen around the five-second mark: 6.0 less 0.5 leaves 5.5, still above it, and
  // 4.0 more leaves 1.5. The countdown thus crosses 5, 4, 3 and 2 but not 1, which gives four
  // ticks.
  I::second = 6.0f;
  p.h().wait(0.5);
  // A white tint has green at 1, so a drop in green is what shows the digit turning red.
  auto tint = [&] { return p.h().engine().find("sec01")->sprite()->tint.g; };
  EXPECT_EQ(tint(), 1.0f) << "not yet";
  // Sounds already in the list are skipped, so only ticks from the next four seconds are counted.
  size_t heard = p.h().dump()["sounds"].size();
  p.h().wait(4.0);
  EXPECT_LT(tint(), 1.0f) << "red under five seconds";
  int ticks = 0;
  auto sounds = p.h().dump()["sounds"];
  for (size_t i = heard; i < sounds.size(); ++i) ticks += sounds[i] == "countdown";
  EXPECT_EQ(ticks, 4) << "at 5, 4, 3 and 2 seconds left";
}

TEST(ClearMoment, TheRewardCountsUpIntoTheBalanceWhileTheBalanceIsPaidAtOnce) {
  Player p(1, 1500);
  ASSERT_TRUE(p.buyAndClose("banana"));
  p.use(1);
  p.h().wait(1.5 + 1.05);
  ASSERT_TRUE(p.shown("clear"));
  int paid = I::all_money;
  EXPECT_GT(paid, 1400);
  p.h().wait(0.4);
  // Reads the balance off the five digit pictures, highest place first. The digit is the fifth
  // character from the end of the sprite's path, just before a four-character extension such as
  // ".svg". Digits 0, 1, 5, 0, 0 make "01500", which stoi reads as 1500.
  auto shown = [&] {
    std::string out;
    for (const char* d : {"money10000", "money1000", "money100", "money10", "money1"}) {
      std::string s = p.h().dump()["objects"][d]["sprite"];
      out += s.substr(s.size() - 5, 1);
    }
    return std::stoi(out);
  };
  EXPECT_GT(shown(), 1400);
  EXPECT_LT(shown(), paid) << "mid-way through the count";
  EXPECT_EQ(I::all_money, paid);
  p.h().wait(1.0);
  EXPECT_EQ(shown(), paid);
  auto sounds = p.h().dump()["sounds"];
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "clear"), sounds.end()) << "the jingle";
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "coin_tick"), sounds.end()) << "coin ticks";
}

TEST(SceneFade, ANewSceneFadesInOverItsFirstFifthOfASecond) {
  Player p(1, 1500);
  I::stage = 2;
  p.h().scene("stage02");
  // Gives the fade picture's alpha in the current draw list. A picture that is not drawn reads as
  // 0, the same as one that is fully transparent.
  auto fading = [&] {
    for (const DrawItem& d : p.h().engine().drawList().items)
      if (d.image && *d.image == "sprites/ui/fade.svg") return d.tint.a;
    return 0.0f;
  };
  EXPECT_GT(fading(), 0.8f) << "the first frame after the change";
  p.h().wait(0.1);
  EXPECT_GT(fading(), 0.0f);
  // Together with the 0.1 s above this makes 0.25 s, just past the fade's 0.2 s.
  p.h().wait(0.15);
  EXPECT_EQ(fading(), 0.0f);
  // After 0.25 s more than 0.2 s must be gone from the 30. A countdown held until the fade ended
  // would have lost only about 0.05 s.
  EXPECT_LT(I::second, 30 - 0.2f) << "the floor ran from its first frame";
}

TEST(FloorGoal, TheCaptionShowsForTwoSecondsWithoutALock) {
  Player p(7, 1500);
  ASSERT_TRUE(p.shown("floor_caption"));
  // Compares the text's key and not its words, so the check does not depend on the language.
  EXPECT_EQ(p.h().engine().find("floor_caption_words")->text()->key, "floor_goal_07");
  EXPECT_EQ(I::popup_lock, 0);
  p.h().wait(2.1);
  EXPECT_FALSE(p.shown("floor_caption"));
}

TEST(PointingHand, TheFirstFloorShowsHowToPlayUntilTheFirstUse) {
  Player p(1, 1500);
  p.h().step(2);
  ASSERT_TRUE(p.shown("tutorial_hand"));
  ASSERT_TRUE(p.buyAndClose("apple"));
  EXPECT_TRUE(p.shown("tutorial_hand")) << "now it shows the drag";
  p.use(1);
  p.h().step();
  EXPECT_FALSE(p.shown("tutorial_hand"));
}

TEST(PointingHand, AFloorOnceClearedShowsNoHand) {
  auto h =
      std::make_unique<Session>(Session::Options{std::string(GOINGUP_SOURCE_DIR) + "/assets", ""});
  I::stage = 1;
  // Progress is set before the floor loads, so that floor 1 already counts as cleared when its
  // scene starts.
  I::end_stage = 4;
  h->scene("stage01");
  h->step(2);
  EXPECT_FALSE(h->engine().find("tutorial_hand"));
}

TEST(GameOverBeat, OnlyATimeOutStampsTimesUp) {
  // Both rounds load the same scene directly and differ only in the time left, so the stamp has to
  // follow from I::second.
  for (bool timeOut : {true, false}) {
    Player p(1, 1500);
    I::second = timeOut ? -0.01f : 12.0f;  // stage 13's third wrong answer leaves time
    p.h().scene("gameover");
    p.h().step();
    EXPECT_EQ(p.shown("timesup_stamp"), timeOut);
  }
}

}  // namespace
}  // namespace gu::test
