// Sprite rasters on a software renderer: a still sprite is rasterised once at exactly its size,
// a growing one is not rasterised every frame, and a trim keeps only what is drawn.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "../support.h"
#include "backends/sdl/draw.h"
#include "backends/sdl/sprite_cache.h"

namespace gu::desktop {
namespace {

class SpriteCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    assets_.file("sprites/box.svg", test::kSquareSvg)
        .file("sprites/wide.svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">)"
              R"(<rect width="200" height="100" fill="#2ec4b6"/></svg>)");
    target_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(target_, nullptr) << SDL_GetError();
    renderer_ = SDL_CreateSoftwareRenderer(target_);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    root_ = std::make_unique<AssetRoot>(assets_.root());
    cache_ = std::make_unique<SpriteCache>(renderer_, *root_, 4096);
  }
  void TearDown() override {
    cache_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
  }

  test::TempAssets assets_;
  SDL_Surface* target_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<AssetRoot> root_;
  std::unique_ptr<SpriteCache> cache_;
};

TEST_F(SpriteCacheTest, AStillSpriteIsRasterisedOnceAtItsExactSize) {
  for (int frame = 0; frame < 30; ++frame) {
    const Raster* r = cache_->get("sprites/wide.svg", 150, 75);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->width, 150) << "frame " << frame;
    EXPECT_EQ(r->height, 75) << "frame " << frame;
    cache_->endFrame();
  }
  EXPECT_EQ(cache_->cache().made(), 1);
}

TEST_F(SpriteCacheTest, AGrowingSpriteSharesRastersAndEndsCrisp) {
  // The old woman walking closer: one pixel larger every frame for a second.
  for (int frame = 0; frame < 60; ++frame) {
    float side = 100.0f + float(frame);
    const Raster* r = cache_->get("sprites/box.svg", side, side);
    ASSERT_NE(r, nullptr);
    EXPECT_GE(r->width, int(side)) << "frame " << frame << ": a raster smaller than drawn";
    cache_->endFrame();
  }
  long growing = cache_->cache().made();
  EXPECT_LE(growing, 8) << "rasterised " << growing << " times in 60 frames";
  // Once it stops, it gets a raster of exactly its size.
  const Raster* r = nullptr;
  for (int frame = 0; frame <= kSettleFrames + 1; ++frame) {
    r = cache_->get("sprites/box.svg", 159, 159);
    cache_->endFrame();
  }
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->width, 159);
}

TEST_F(SpriteCacheTest, AGrowingSpriteKeepsOnlyTheSizesStillDrawn) {
  for (int frame = 0; frame < 60; ++frame) {
    float side = 100.0f + 2 * float(frame);
    cache_->get("sprites/box.svg", side, side);
    cache_->get("sprites/wide.svg", 64, 32);  // a still picture beside it keeps its raster
    cache_->endFrame();
  }
  EXPECT_LE(cache_->cache().rasters(), 3u) << "the growing box's old sizes are gone";
  long made = cache_->cache().made();
  EXPECT_NE(cache_->get("sprites/wide.svg", 64, 32), nullptr);
  EXPECT_EQ(cache_->cache().made(), made) << "the still picture was never made again";
}

TEST_F(SpriteCacheTest, ATrimKeepsOnlyWhatTheNextFrameDraws) {
  cache_->get("sprites/box.svg", 64, 64);
  cache_->get("sprites/wide.svg", 64, 32);
  cache_->endFrame();
  EXPECT_EQ(cache_->cache().rasters(), 2u);
  cache_->trimAfterNextFrame();
  cache_->get("sprites/wide.svg", 64, 32);
  cache_->endFrame();
  EXPECT_EQ(cache_->cache().rasters(), 1u);
  EXPECT_EQ(cache_->cache().bytes(), size_t(64 * 32 * 4));
}

TEST_F(SpriteCacheTest, ANewScenesPicturesAreRasterisedOnceInParallel) {
  assets_.file("sprites/tall.svg",
               R"(<svg xmlns="http://www.w3.org/2000/svg" width="50" height="100">)"
               R"(<rect width="50" height="100" fill="#ffc845"/></svg>)");
  std::string box = "sprites/box.svg", wide = "sprites/wide.svg", tall = "sprites/tall.svg";
  std::vector<SpriteRequest> frame = {
      {&box, 64, 64}, {&wide, 120, 60}, {&tall, 30, 60}, {&box, 128, 128}};
  cache_->prefetch(frame);
  for (const SpriteRequest& r : frame) {
    const Raster* got = cache_->get(*r.path, r.width, r.height);
    ASSERT_NE(got, nullptr) << *r.path;
    EXPECT_GE(got->width, int(r.width)) << *r.path;
  }
  EXPECT_EQ(cache_->get(wide, 120, 60)->width, 120);
  EXPECT_EQ(cache_->get(tall, 30, 60)->height, 60);
  cache_->endFrame();
  // Three pictures at first sight, prefetched; the box's second size on its own.
  EXPECT_EQ(cache_->rasterised(), 4);
  cache_->prefetch(frame);  // all known now: nothing to do
  EXPECT_EQ(cache_->rasterised(), 4);
}

TEST_F(SpriteCacheTest, OnWorkersAPictureIsMissingUntilItsRasterIsUploaded) {
  cache_->setAsync(true);
  cache_->beginFrame();
  EXPECT_EQ(cache_->get("sprites/wide.svg", 150, 75), nullptr) << "never drawn yet";
  EXPECT_EQ(cache_->missing(), 1);
  cache_->endFrame();
  cache_->finishPending();
  cache_->beginFrame();
  const Raster* r = cache_->get("sprites/wide.svg", 150, 75);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->width, 150);
  EXPECT_EQ(cache_->missing(), 0);
  cache_->endFrame();
}

TEST_F(SpriteCacheTest, OnWorkersAResizedPictureShowsItsOldRasterUntilTheNewOneIsReady) {
  cache_->setAsync(true);
  cache_->get("sprites/box.svg", 64, 64);
  cache_->finishPending();
  cache_->endFrame();
  // Held at a new size until it settles: the crisp raster is made off the game's thread.
  const Raster* r = nullptr;
  for (int frame = 0; frame <= kSettleFrames + 1; ++frame) {
    cache_->beginFrame();
    r = cache_->get("sprites/box.svg", 100, 100);
    ASSERT_NE(r, nullptr) << "frame " << frame << ": the old raster stands in";
    EXPECT_EQ(cache_->missing(), 0);
    cache_->endFrame();
  }
  cache_->finishPending();
  cache_->beginFrame();
  r = cache_->get("sprites/box.svg", 100, 100);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->width, 100) << "crisp once the worker is done";
  cache_->endFrame();
}

TEST_F(SpriteCacheTest, OnWorkersAGrowingSpriteLeavesNoTrailOfSizes) {
  // The old woman walking closer and stopping, rasterised on workers: each new size is drawn
  // from the one before until it is ready, and that one goes once it stops standing in.
  cache_->setAsync(true);
  auto frame = [&](float side) {
    cache_->beginFrame();
    cache_->get("sprites/box.svg", side, side);
    cache_->get("sprites/wide.svg", 64, 32);
    cache_->endFrame();
    cache_->finishPending();
  };
  for (int f = 0; f < 120; ++f) frame(100.0f + float(f));
  for (int f = 0; f < 120; ++f) frame(219);  // two seconds still
  EXPECT_EQ(cache_->cache().rasters(), 2u) << "the box at its last size and the still picture";
  EXPECT_EQ(cache_->cache().bytes(), size_t(219 * 219 * 4 + 64 * 32 * 4));
}

TEST_F(SpriteCacheTest, ASpriteSwingingBetweenTwoSizesKeepsBothRasters) {
  // A bobbing walk: a little larger, then back, every few frames.
  for (int f = 0; f < 240; ++f) {
    float side = (f / 10) % 2 ? 103.0f : 100.0f;
    ASSERT_NE(cache_->get("sprites/box.svg", side, side), nullptr);
    cache_->endFrame();
  }
  EXPECT_LE(cache_->cache().made(), 2) << "rasterised again at every swing";
}

TEST_F(SpriteCacheTest, APictureOffTheCanvasKeepsOnlyAPreviewThatStandsInWhenItComesOn) {
  // A side room the view pans to: off the canvas it costs a sixteenth of its raster.
  cache_->setAsync(true);
  auto frame = [&](bool onCanvas) {
    cache_->beginFrame();
    const Raster* r = nullptr;
    if (onCanvas)
      r = cache_->get("sprites/wide.svg", 256, 128);
    else
      cache_->keepPreview("sprites/wide.svg", 256, 128);
    cache_->endFrame();
    return r;
  };
  frame(false);
  cache_->finishPending();
  for (int f = 0; f < 30; ++f) frame(false);
  EXPECT_EQ(cache_->cache().rasters(), 1u);
  EXPECT_EQ(cache_->cache().bytes(), size_t(64 * 32 * 4))
      << "a preview at a quarter of its size only";
  // The pan: its first frame on the canvas is drawn from the preview, not held back.
  const Raster* r = frame(true);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->width, 64);
  EXPECT_EQ(cache_->missing(), 0);
  cache_->finishPending();
  r = frame(true);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->width, 256) << "its own raster, made at its size at once";
  for (int f = 0; f < 90; ++f) frame(true);
  EXPECT_EQ(cache_->cache().bytes(), size_t(256 * 128 * 4)) << "the preview has gone";
  EXPECT_EQ(cache_->rasterised(), 2) << "the preview and the picture, once each";
  // Off the canvas again: back to a preview, and the full raster goes.
  for (int f = 0; f < 90; ++f) {
    frame(false);
    cache_->finishPending();
  }
  EXPECT_EQ(cache_->cache().bytes(), size_t(64 * 32 * 4));
}

TEST_F(SpriteCacheTest, APictureFirstSeenOffTheCanvasIsMadeAheadAsAPreview) {
  std::string wide = "sprites/wide.svg", box = "sprites/box.svg";
  std::vector<RasterWorkers::Done> made = SpriteCache::rasteriseAhead(
      {{&wide, 256, 128, true}, {&box, 64, 64, true}, {&box, 64, 64, false}}, *root_, 4096);
  ASSERT_EQ(made.size(), 2u);
  for (const RasterWorkers::Done& d : made) {
    ASSERT_NE(d.surface, nullptr) << d.key;
    if (d.key == wide) {
      EXPECT_TRUE(d.preview);
      EXPECT_EQ(d.surface->w, 64);
    } else {
      EXPECT_FALSE(d.preview) << "drawn on the canvas too: made at its size";
      EXPECT_EQ(d.surface->w, 64);
    }
  }
  cache_->adopt(std::move(made));
  cache_->setAsync(true);
  cache_->beginFrame();
  const Raster* r = cache_->get(wide, 256, 128);
  ASSERT_NE(r, nullptr) << "the preview stands in";
  EXPECT_EQ(r->width, 64);
  cache_->endFrame();
}

// A picture that is not one colour: rasterised wherever it is drawn.
constexpr const char* kDiscSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)"
    R"(<circle cx="50" cy="50" r="50" fill="#2ec4b6"/></svg>)";

TEST(SpriteRequests, APictureIsOffTheCanvasOnlyWhenNoneOfItFallsOnIt) {
  struct Case {
    Vec2 centre;
    float rotation;
    bool off;
  };
  // A 100 x 100 picture on the 720 x 1280 canvas, in a window with bars left and right.
  const Case cases[] = {
      {{360, 640}, 0, false}, {{-51, 640}, 0, true},   {{-49, 640}, 0, false},
      {{771, 640}, 0, true},  {{769, 640}, 0, false},  {{360, -51}, 0, true},
      {{360, 1331}, 0, true}, {{-60, 640}, 45, false},  // turned, a corner reaches in
      {{-60, 640}, 90, true},
  };
  test::TempAssets assets;
  assets.file("sprites/disc.svg", kDiscSvg);
  AssetRoot root(assets.root());
  FlatColours flats(root);
  std::string path = "sprites/disc.svg";
  Letterbox box(900, 800, 900, 800);
  for (const Case& c : cases) {
    DrawList list;
    DrawItem item;
    item.image = &path;
    item.centre = c.centre;
    item.size = {100, 100};
    item.rotation = c.rotation;
    list.items.push_back(item);
    std::vector<SpriteRequest> out;
    spriteRequests(list, box, flats, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].offCanvas, c.off)
        << "centre " << c.centre.x << "," << c.centre.y << " turned " << c.rotation;
    EXPECT_FALSE(out[0].flat);
  }
}

TEST(SpriteRequests, AOneColourPictureUprightIsPaintedAndNeverMadeAhead) {
  // The first frame's pictures are made before the window is open: the dim over a menu, painted
  // as a rectangle, was rasterised there at the window's size and kept unused for ten seconds.
  test::TempAssets assets;
  assets.file("sprites/dim.svg", test::kSquareSvg).file("sprites/disc.svg", kDiscSvg);
  AssetRoot root(assets.root());
  FlatColours flats(root);
  std::string dim = "sprites/dim.svg", disc = "sprites/disc.svg";
  DrawList list;
  for (auto [path, rotation] : {std::pair{&dim, 0.0f}, {&disc, 0.0f}, {&dim, 30.0f}}) {
    DrawItem item;
    item.image = path;
    item.centre = {360, 640};
    item.size = {720, 1280};
    item.rotation = rotation;
    list.items.push_back(item);
  }
  std::vector<SpriteRequest> out;
  spriteRequests(list, Letterbox(450, 800, 450, 800), flats, out);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_TRUE(out[0].flat);
  EXPECT_FALSE(out[1].flat);
  EXPECT_FALSE(out[2].flat) << "turned, it is not a rectangle the window's way up";
  out.pop_back();  // of the upright two, only the disc is made ahead
  std::vector<RasterWorkers::Done> made = SpriteCache::rasteriseAhead(out, root, 4096);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].key, disc);
  for (RasterWorkers::Done& d : made) SDL_FreeSurface(d.surface);
}

TEST_F(SpriteCacheTest, OnWorkersAnUnreadablePictureIsNotWaitedFor) {
  assets_.file("sprites/broken.svg", "not an svg");
  cache_->setAsync(true);
  cache_->get("sprites/broken.svg", 40, 40);
  cache_->finishPending();
  cache_->endFrame();
  cache_->beginFrame();
  EXPECT_EQ(cache_->get("sprites/broken.svg", 40, 40), nullptr);
  EXPECT_EQ(cache_->missing(), 0) << "a frame is not held back for a picture that cannot be drawn";
  cache_->endFrame();
}

TEST_F(SpriteCacheTest, APngIsLoadedOnceAtItsOwnSize) {
  assets_.file("sprites/pic.png", "");  // the folder keeps track of it; written below
  SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(pic, nullptr, 0xff2ec4b6);
  ASSERT_EQ(IMG_SavePNG(pic, (assets_.root() + "/sprites/pic.png").c_str()), 0);
  SDL_FreeSurface(pic);
  for (float scale : {1.0f, 2.0f, 5.0f, 0.5f}) {
    const Raster* r = cache_->get("sprites/pic.png", 40 * scale, 20 * scale);
    ASSERT_NE(r, nullptr) << "scale " << scale;
    EXPECT_EQ(r->width, 40) << "scale " << scale;
    EXPECT_EQ(r->height, 20) << "scale " << scale;
    cache_->endFrame();
  }
  EXPECT_EQ(cache_->cache().made(), 1);
}

}  // namespace
}  // namespace gu::desktop
