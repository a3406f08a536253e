// A scene's music is rendered for it and let go after it: a run through the floors keeps the
// samples of the piece playing, not of every piece it has heard.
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

TEST_F(SceneMusic, ThePieceOfTheSceneLeftIsLetGoAndTheOnePlayingKept) {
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
    return sounds.rendered(rel) && app.audio()->uses(sounds.get(rel));
  };
  // Each piece is rendered on a worker and starts once it is made.
  auto untilPlaying = [&](const char* rel) {
    for (int i = 0; i < 600 && !playing(rel); ++i) frames(1);
    return playing(rel);
  };
  // A piece goes a couple of seconds after its scene, once the next scene plays its own.
  const int kLater = 130;
  app.engine().loadScene("title");
  frames(1);
  ASSERT_TRUE(untilPlaying("sounds/bgm_title.json"));
  app.engine().loadScene("stage01");
  ASSERT_TRUE(untilPlaying("sounds/bgm_stage_a.json"));
  frames(kLater);
  EXPECT_FALSE(sounds.rendered("sounds/bgm_title.json")) << "the title's piece is let go";
  // The next floor starts the same piece a few frames in: it is still there.
  app.engine().loadScene("stage04");
  for (int i = 0; i < kLater; ++i) {
    frames(1);
    ASSERT_TRUE(sounds.rendered("sounds/bgm_stage_a.json")) << "let go in between, frame " << i;
  }
  EXPECT_TRUE(playing("sounds/bgm_stage_a.json"));
  app.engine().loadScene("title");
  ASSERT_TRUE(untilPlaying("sounds/bgm_title.json")) << "back on the title: made again";
  frames(kLater);
  EXPECT_FALSE(sounds.rendered("sounds/bgm_stage_a.json"));
}

}  // namespace
}  // namespace gu::desktop
