// A frame drawn while its pictures are made on workers: an object's new picture is drawn as its
// old one until it is in, a new scene shows its fade opaque until its pictures are in, a
// counter's digits are made together, and only a frame with nothing to stand in for a missing
// picture is held back.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support.h"
#include "backends/sdl/draw.h"
#include "backends/sdl/sprite_cache.h"
#include "backends/sdl/text_cache.h"

namespace gu::desktop {
namespace {

// Not flat (a second shape in it), so each is rasterised.
std::string picture(const char* fill) {
  return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="72" height="128">)") +
         R"(<rect width="72" height="128" fill=")" + fill + R"("/><circle r="1" fill=")" + fill +
         R"("/></svg>)";
}

class DrawFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    assets_.file("sprites/red.svg", picture("#ff0000"))
        .file("sprites/blue.svg", picture("#0000ff"))
        .file("sprites/fade.svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg" width="72" height="128" )"
              R"(viewBox="0 0 72 128"><rect width="72" height="128" fill="#2b2233"/></svg>)");
    target_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(target_, nullptr) << SDL_GetError();
    renderer_ = SDL_CreateSoftwareRenderer(target_);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    root_ = std::make_unique<AssetRoot>(assets_.root());
    sprites_ = std::make_unique<SpriteCache>(renderer_, *root_, 4096);
    sprites_->setAsync(true);
    texts_ = std::make_unique<TextCache>(renderer_, GOINGUP_FONT);
  }
  void TearDown() override {
    texts_.reset();
    sprites_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
  }

  // The whole canvas covered by `image` (drawn by the object "Digit"), then by the scene's fade
  // at `fade` opacity when there is one.
  DrawList frame(const std::string* image, float fade = -1, float alpha = 1) {
    DrawList list;
    list.clear = {0, 1, 0, 1};
    DrawItem item;
    item.image = image;
    item.centre = {kCanvasWidth / 2, kCanvasHeight / 2};
    item.size = {kCanvasWidth, kCanvasHeight};
    item.object = &object_;
    item.tint.a = alpha;
    list.items.push_back(item);
    if (fade >= 0) {
      item.image = &fadePath_;
      item.object = nullptr;
      item.tint.a = fade;
      list.fade = 1;
      list.items.push_back(item);
    }
    return list;
  }
  Drawn draw(const DrawList& list) {
    return drawFrame(renderer_, list, Letterbox(64, 64, 64, 64), *sprites_, *texts_, standIns_);
  }
  Uint32 pixel(int x, int y) {
    Uint32 p = 0;
    SDL_Rect one{x, y, 1, 1};
    SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_ARGB8888, &p, 4);
    return p & 0xffffff;
  }

  test::TempAssets assets_;
  SDL_Surface* target_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<AssetRoot> root_;
  std::unique_ptr<SpriteCache> sprites_;
  std::unique_ptr<TextCache> texts_;
  StandIns standIns_;
  std::string object_ = "Digit", red_ = "sprites/red.svg", blue_ = "sprites/blue.svg";
  std::string fadePath_ = "sprites/fade.svg";
};

TEST_F(DrawFrameTest, AnObjectsNewPictureIsDrawnAsItsOldOneUntilItIsIn) {
  EXPECT_EQ(draw(frame(&red_)), Drawn::Held) << "nothing was drawn before to stand in";
  sprites_->finishPending();
  ASSERT_EQ(draw(frame(&red_)), Drawn::Whole);
  EXPECT_EQ(pixel(32, 32), 0xff0000u);
  ASSERT_EQ(draw(frame(&blue_)), Drawn::Whole) << "the new picture is still being made";
  EXPECT_EQ(pixel(32, 32), 0xff0000u) << "the old picture stands in for it";
  sprites_->finishPending();
  ASSERT_EQ(draw(frame(&blue_)), Drawn::Whole);
  EXPECT_EQ(pixel(32, 32), 0x0000ffu);
}

TEST_F(DrawFrameTest, ANewScenesFrameShowsItsFadeOpaqueUntilItsPicturesAreIn) {
  EXPECT_EQ(draw(frame(&red_, 0.5f)), Drawn::FadeHeld);
  EXPECT_EQ(pixel(32, 32), 0x2b2233u) << "the canvas is the fade's colour, opaque";
  EXPECT_EQ(pixel(1, 32), 0x00ff00u) << "the bars are the scene's backdrop";
  sprites_->finishPending();
  ASSERT_EQ(draw(frame(&red_, 0.5f)), Drawn::Whole);
  Uint32 p = pixel(32, 32);
  EXPECT_NEAR(int(p >> 16), (0xff + 0x2b) / 2, 2) << "the fade over the picture: " << std::hex << p;
  EXPECT_NEAR(int(p & 0xff), 0x33 / 2, 2) << std::hex << p;
  EXPECT_EQ(sprites_->rasterised(), 1) << "the one-colour fade is painted, not rasterised";
}

TEST_F(DrawFrameTest, ANewPictureFadingInIsLeftOutWhileFaintInsteadOfHoldingTheFrame) {
  EXPECT_EQ(draw(frame(&red_, -1, 0.2f)), Drawn::Whole) << "a fifth opaque: hardly seen yet";
  EXPECT_EQ(pixel(32, 32), 0x00ff00u) << "drawn without it";
  EXPECT_EQ(draw(frame(&blue_, -1, 0.5f)), Drawn::Held) << "half opaque: the frame waits for it";
  sprites_->finishPending();
  ASSERT_EQ(draw(frame(&blue_, -1, 0.5f)), Drawn::Whole);
  EXPECT_NEAR(int(pixel(32, 32) & 0xff), 0x80, 2);
}

// A counter's digits: the first one drawn brings the other nine of its folder, at its size.
TEST_F(DrawFrameTest, ACountersNextDigitIsReadyWhenItTurns) {
  const char* colours[] = {"#000010", "#000020", "#000030", "#000040", "#000050",
                           "#000060", "#000070", "#000080", "#000090", "#0000a0"};
  std::vector<std::string> digits;
  for (int d = 0; d < 10; ++d) {
    digits.push_back("sprites/digits/" + std::to_string(d) + ".svg");
    assets_.file(digits.back(), picture(colours[d]));
  }
  assets_.file("sprites/stage/1.svg", picture("#ff0000"));
  root_ = std::make_unique<AssetRoot>(assets_.root());
  sprites_ = std::make_unique<SpriteCache>(renderer_, *root_, 4096);
  sprites_->setAsync(true);
  std::string lone = "sprites/stage/1.svg";

  EXPECT_EQ(draw(frame(&digits[3])), Drawn::Held);
  sprites_->finishPending();
  ASSERT_EQ(draw(frame(&digits[3])), Drawn::Whole) << "its raster in, the other nine are asked for";
  sprites_->finishPending();
  for (int d : {3, 4, 9, 0}) {
    ASSERT_EQ(draw(frame(&digits[size_t(d)])), Drawn::Whole) << d;
    EXPECT_EQ(pixel(32, 32), Uint32(0x10 * (d + 1))) << "digit " << d << " drawn as itself at once";
  }
  EXPECT_EQ(sprites_->cache().rasters(), 10u) << "one raster of each digit, at the drawn size";

  // A scene change keeps only what its first frame draws: the digits stay with the one drawn.
  sprites_->trimAfterNextFrame();
  ASSERT_EQ(draw(frame(&digits[0])), Drawn::Whole);
  ASSERT_EQ(draw(frame(&digits[7])), Drawn::Whole);
  EXPECT_EQ(pixel(32, 32), 0x80u) << "the 7 kept across the change";

  // A counter drawn at a new size: the other nine follow once it holds still there, at that size
  // only, not at the sizes it passed through on the way.
  auto at = [&](const std::string* image, float scale) {
    DrawList list = frame(image);
    list.items[0].size = {kCanvasWidth * scale, kCanvasHeight * scale};
    return draw(list);
  };
  size_t before = sprites_->cache().rasters();
  for (float scale : {0.5f, 0.6f}) {
    at(&digits[7], scale);
    sprites_->finishPending();
  }
  for (int i = 0; i <= kSettleFrames + 1; ++i) {
    at(&digits[7], 0.7f);
    sprites_->finishPending();
  }
  ASSERT_EQ(at(&digits[2], 0.7f), Drawn::Whole);
  EXPECT_EQ(pixel(32, 32), 0x30u) << "the 2 made at the size the 7 settled at";
  EXPECT_LE(sprites_->cache().rasters(), before + 9 + 3) << "the 7's sizes, the others' one";

  // A picture that merely has a digit for its name, alone in its folder, brings nothing.
  EXPECT_EQ(draw(frame(&lone)), Drawn::Whole) << "the 2 stands in";
  sprites_->finishPending();
  ASSERT_EQ(draw(frame(&lone)), Drawn::Whole);
  EXPECT_EQ(pixel(32, 32), 0xff0000u);
}

}  // namespace
}  // namespace gu::desktop
