// The game's own start: while the main thread opens the window, a worker loads the first scene,
// runs its first step and rasterises the pictures of its first frame for the window being
// opened, so the first frame only uploads and draws them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "app/temp_dir.h"

#include "backends/sdl/compose_table.h"
#include "backends/sdl/desktop_app.h"

namespace gu::desktop {
namespace {

const std::string kSource = GOINGUP_SOURCE_DIR;

DesktopConfig titleRun(bool ahead) {
  DesktopConfig config;
  config.options.assets = kSource + "/assets";
  config.options.scene = "title";
  config.options.frames = 3;
  config.options.windowWidth = 360;
  config.options.windowHeight = 640;
  config.options.mute = true;
  config.fontPath = GOINGUP_FONT;
  config.fitToDisplay = false;
  config.prepareFirstFrame = ahead;
  return config;
}

TEST(DesktopFirstFrame, ThePicturesAreReadyWhenTheWindowIsAndNoneIsMadeTwice) {
  DesktopApp app(titleRun(true));
  size_t ahead = app.sprites().cache().rasters();
  EXPECT_GT(ahead, 5u) << "the title's pictures, made while the window opened";
  EXPECT_EQ(app.engine().frameCount(), 1) << "the first step ran beside the window";
  ASSERT_EQ(app.run(), 0);
  EXPECT_EQ(app.engine().frameCount(), 3) << "three frames, three steps: the first not twice";
  EXPECT_EQ(app.sprites().rasterised(), long(ahead))
      << "made for the window as it opened: nothing rasterised again";
}

TEST(DesktopFirstFrame, AheadOrNotTheFirstFrameIsTheSame) {
  TempDir dir;
  std::string out = dir.create("goingup-first-frame");
  auto firstFrame = [&](bool ahead) {
    DesktopConfig config = titleRun(ahead);
    config.options.frames = 1;
    config.options.screenshot = out + (ahead ? "/ahead.png" : "/in_turn.png");
    DesktopApp app(config);
    EXPECT_EQ(app.run(), 0);
    std::ifstream in(config.options.screenshot, std::ios::binary);
    std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(config.options.screenshot.c_str());
    return png;
  };
  std::string ahead = firstFrame(true), inTurn = firstFrame(false);
  EXPECT_GT(ahead.size(), 1000u);
  EXPECT_TRUE(ahead == inTurn) << "the same pixels, made ahead or in turn";
}

// The window system is opened with an empty compose table (typed text is no part of the game):
// the player's own setting is back once the window is open, so a program the game starts (a
// browser for a link) inherits what the player had.
std::optional<std::string> composeFile() {
  const char* v = std::getenv("XCOMPOSEFILE");
  return v ? std::optional<std::string>(v) : std::nullopt;
}

// Sets XCOMPOSEFILE as a player might have it for one test, and puts back what the test run had.
class PlayersCompose {
 public:
  explicit PlayersCompose(const std::optional<std::string>& value) : before_(composeFile()) {
    set(value);
  }
  ~PlayersCompose() { set(before_); }

 private:
  static void set(const std::optional<std::string>& v) {
    if (v)
      ::setenv("XCOMPOSEFILE", v->c_str(), 1);
    else
      ::unsetenv("XCOMPOSEFILE");
  }
  std::optional<std::string> before_;
};

const std::optional<std::string> kPlayersSettings[] = {std::nullopt,
                                                       std::string("/home/player/.XCompose")};

TEST(EmptyComposeTable, IsEmptyWhileItLivesAndThePlayersAfterwards) {
  for (const std::optional<std::string>& players : kPlayersSettings) {
    SCOPED_TRACE(players.value_or("(none)"));
    PlayersCompose setting(players);
    {
      EmptyComposeTable empty;
      EXPECT_EQ(composeFile(), std::optional<std::string>("/dev/null"));
      empty.restore();
      EXPECT_EQ(composeFile(), players);
      ::setenv("XCOMPOSEFILE", "/somewhere/else", 1);  // a later change is not undone
    }
    EXPECT_EQ(composeFile(), std::optional<std::string>("/somewhere/else"))
        << "restored once, not again at its end";
    PlayersCompose again(players);
    { EmptyComposeTable empty; }
    EXPECT_EQ(composeFile(), players) << "its end restores when restore() was not called";
  }
}

TEST(EmptyComposeTable, TheGameStartsWithThePlayersSettingBackAndTheFirstFrameHookRunsOnce) {
  for (const std::optional<std::string>& players : kPlayersSettings) {
    SCOPED_TRACE(players.value_or("(none)"));
    PlayersCompose setting(players);
    DesktopConfig config = titleRun(true);
    int calls = 0;
    config.afterFirstFrame = [&] { ++calls; };
    DesktopApp app(config);
    EXPECT_EQ(composeFile(), players) << "back once the window is open";
    EXPECT_EQ(calls, 0) << "nothing is on the screen yet";
    ASSERT_EQ(app.run(), 0);
    EXPECT_EQ(calls, 1) << "three frames, one first";
  }
}

}  // namespace
}  // namespace gu::desktop
