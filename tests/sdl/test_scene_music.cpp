// A scene's music plays as it is made: a run through the floors never holds a piece's samples
// (a megabyte or two each), and each scene's piece takes over from the last.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "backends/sdl/desktop_app.h"

namespace gu::desktop {
namespace {

const std::string kSource = GOINGUP_SOURCE_DIR;

class SceneMusic : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* d = std::getenv("SDL_AUDIODRIVER")) driver_ = d;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void TearDown() override {
    if (driver_.empty())
      unsetenv("SDL_AUDIODRIVER");
    else
      setenv("SDL_AUDIODRIVER", driver_.c_str(), 1);
  }
  std::string driver_;
};

TEST_F(SceneMusic, EachScenesPieceIsStreamedAndNoneIsRenderedWhole) {
  DesktopConfig config;
  config.options.assets = kSource + "/assets";
  config.options.windowWidth = 360;
  config.options.windowHeight = 640;
  config.fontPath = GOINGUP_FONT;
  config.fitToDisplay = false;
  DesktopApp app(config);
  ASSERT_NE(app.audio(), nullptr) << "the dummy sound driver opens";
  SoundBank& sounds = app.engine().sounds();
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      app.pumpEvents();
      app.step();
      app.render();
      app.present();
    }
  };
  auto playing = [&](const char* rel) {
    return sounds.planned(rel) && app.audio()->streams(*sounds.plan(rel));
  };
  // Each piece is planned on a worker and starts once it is.
  auto untilPlaying = [&](const char* rel) {
    for (int i = 0; i < 600 && !playing(rel); ++i) frames(1);
    return playing(rel);
  };
  const char* const pieces[] = {"sounds/bgm_title.json", "sounds/bgm_stage_a.json"};
  app.engine().loadScene("title");
  frames(1);
  ASSERT_TRUE(untilPlaying("sounds/bgm_title.json"));
  app.engine().loadScene("stage01");
  ASSERT_TRUE(untilPlaying("sounds/bgm_stage_a.json"));
  EXPECT_FALSE(playing("sounds/bgm_title.json")) << "the title's piece stopped";
  app.engine().loadScene("stage04");  // the same piece on the next floor
  frames(130);
  EXPECT_TRUE(playing("sounds/bgm_stage_a.json"));
  app.engine().loadScene("title");
  ASSERT_TRUE(untilPlaying("sounds/bgm_title.json")) << "back on the title";
  for (const char* rel : pieces) EXPECT_FALSE(sounds.rendered(rel)) << rel << ": rendered whole";
}

}  // namespace
}  // namespace gu::desktop
