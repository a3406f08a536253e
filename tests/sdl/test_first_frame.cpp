// The game's own start: while the main thread opens the window, a worker loads the first scene,
// runs its first step and rasterises the pictures of its first frame for the window being
// opened, so the first frame only uploads and draws them.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "app/temp_dir.h"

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

}  // namespace
}  // namespace gu::desktop
