// The desktop's arithmetic: where the canvas lands in a window, how display frames become 60 Hz
// logic steps, and at which sizes pictures are rasterised.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "backends/sdl/frame_clock.h"
#include "backends/sdl/letterbox.h"
#include "backends/sdl/raster_size.h"

namespace gu::desktop {
namespace {

// Three pieces of arithmetic are checked from tables of numbers, with no window or renderer.
// Letterbox turns window and touch positions into canvas pixels, FixedStepClock turns the time
// between display frames into whole logic steps, and sizeStep and chooseSize pick the size of a
// raster. Only the clock carries state from call to call, so its tests feed the frames in order
// and start each sequence with a new clock.
struct LetterboxCase {
  const char* name;
  int outputW, outputH, windowW, windowH;
  PixelRect canvas;
  Vec2 window;  // a pointer position in window coordinates
  Vec2 expected;
};

// The canvas is 720 x 1280, scaled by the tighter side and centred. For a 900 x 700 output that is
// 700 / 1280 = 0.547, so 394 wide with (900 - 394) / 2 = 253 left on each side. A press in a bar
// is not clamped: 40 px down with the canvas at 80 and half size gives (40 - 80) / 0.5 = -80.
TEST(Letterbox, FitsTheCanvasAndMapsWindowPositionsToCanvasPixels) {
  const LetterboxCase cases[] = {
      {"canvas size", 720, 1280, 720, 1280, {0, 0, 720, 1280}, {360, 640}, {360, 640}},
      {"default window", 450, 800, 450, 800, {0, 0, 450, 800}, {450, 800}, {720, 1280}},
      {"narrow: bars above and below", 360, 800, 360, 800, {0, 80, 360, 640}, {180, 80}, {360, 0}},
      {"narrow: a press in the top bar", 360, 800, 360, 800, {0, 80, 360, 640}, {0, 40}, {0, -80}},
      {"wide: bars left and right", 900, 700, 900, 700, {253, 0, 394, 700}, {253, 350}, {0, 640}},
      {"HiDPI: twice the pixels of the window",
       1440,
       2560,
       720,
       1280,
       {0, 0, 1440, 2560},
       {180, 320},
       {180, 320}},
      {"HiDPI and wide", 2400, 1600, 1200, 800, {750, 0, 900, 1600}, {600, 400}, {360, 640}},
  };
  for (const LetterboxCase& c : cases) {
    SCOPED_TRACE(c.name);
    Letterbox box(c.outputW, c.outputH, c.windowW, c.windowH);
    const PixelRect& r = box.canvas();
    EXPECT_EQ(r.x, c.canvas.x);
    EXPECT_EQ(r.y, c.canvas.y);
    EXPECT_EQ(r.w, c.canvas.w);
    EXPECT_EQ(r.h, c.canvas.h);
    Vec2 at = box.windowToCanvas(c.window);
    // A whole canvas pixel of slack, because the rectangle is rounded to whole output pixels:
    // 393.75 becomes 394.
    EXPECT_NEAR(at.x, c.expected.x, 1.0) << "window (" << c.window.x << ", " << c.window.y << ")";
    EXPECT_NEAR(at.y, c.expected.y, 1.0) << "window (" << c.window.x << ", " << c.window.y << ")";
    // Back and forth through output pixels lands where it started.
    Vec2 px = box.toPixels(at);
    Vec2 again = box.pixelsToCanvas(px);
    EXPECT_NEAR(again.x, at.x, 1e-3);
    EXPECT_NEAR(again.y, at.y, 1e-3);
  }
}

// The fraction is of the whole window, bars included: 0.5 of 800 is 400, less the 80 px bar is
// 320, and at half size that is canvas y 640.
TEST(Letterbox, TouchPositionsAreFractionsOfTheWindow) {
  Letterbox box(360, 800, 360, 800);
  Vec2 centre = box.normalisedToCanvas({0.5f, 0.5f});
  EXPECT_NEAR(centre.x, 360, 0.5);
  EXPECT_NEAR(centre.y, 640, 0.5);
  Vec2 top = box.normalisedToCanvas({0.0f, 0.1f});  // 80 px down: the canvas's top edge
  EXPECT_NEAR(top.x, 0, 0.5);
  EXPECT_NEAR(top.y, 0, 0.5);
}

struct ClockCase {
  const char* name;
  std::vector<double> frames;  // seconds between display frames
  std::vector<int> steps;      // expected steps per frame; empty: see total
  int total;
  int mostInOneFrame;
};

std::vector<double> repeat(double seconds, int n) {
  return std::vector<double>(size_t(n), seconds);
}

// The uneven frames of 14.0 and 19.3 ms must still give one step each, although 14.0 ms is shorter
// than a 60th of a second. A long stall is cut to a quarter second: 0.25 x 60 = 15 steps, so the
// game does not race through all 120.
TEST(FixedStepClock, GivesSixtyStepsASecondWhateverTheDisplay) {
  std::vector<double> jitter;
  for (int i = 0; i < 60; ++i) jitter.push_back(i % 2 ? 0.0193 : 0.0140);
  std::vector<ClockCase> cases = {
      {"60 Hz", repeat(1.0 / 60, 120), std::vector<int>(120, 1), 120, 1},
      {"59.94 Hz does not drift into a skipped frame", repeat(1.0 / 59.94, 600),
       std::vector<int>(600, 1), 600, 1},
      {"30 Hz", repeat(1.0 / 30, 30), std::vector<int>(30, 2), 60, 2},
      {"144 Hz", repeat(1.0 / 144, 144), {}, 60, 1},
      {"vsync waking early and late", jitter, std::vector<int>(60, 1), 60, 1},
      {"a two-second stall catches up a quarter second",
       {1.0 / 60, 2.0, 1.0 / 60},
       {1, 15, 1},
       17,
       15},
      {"no time, no step", {0, 0, 0}, {0, 0, 0}, 0, 0},
  };
  for (const ClockCase& c : cases) {
    SCOPED_TRACE(c.name);
    FixedStepClock clock;
    std::vector<int> got;
    for (double f : c.frames) got.push_back(clock.advance(f));
    int total = 0, most = 0;
    for (int n : got) {
      total += n;
      most = std::max(most, n);
    }
    // At 144 Hz steps fall on some frames and not on others, so that case leaves the list empty
    // and is judged by its total and its largest frame.
    if (!c.steps.empty()) {
      EXPECT_EQ(got, c.steps);
    }
    EXPECT_NEAR(total, c.total, 1);
    EXPECT_EQ(most, c.mostInOneFrame);
  }
}

TEST(FixedStepClock, ResumingAfterAPauseDoesNotCatchUp) {
  FixedStepClock clock;
  EXPECT_EQ(clock.advance(1.0 / 60), 1);
  EXPECT_EQ(clock.advance(0.008), 0);  // part of a step owed when the window loses focus
  clock.reset();                       // back in focus, however long it was away
  EXPECT_EQ(clock.advance(1.0 / 60), 1);
  EXPECT_EQ(clock.advance(1.0 / 60), 1);
}

TEST(RasterSize, StepsAreAboveAndCloseToTheWantedSize) {
  int previous = 0;
  for (int wanted = 1; wanted <= 6000; ++wanted) {
    int step = sizeStep(wanted);
    ASSERT_GE(step, wanted) << "wanted " << wanted;
    // The fixed 16 px rules small sizes and the 8.5% large ones, changing over near 188: wanted
    // 100 may get up to 116.
    ASSERT_LE(step, std::max(wanted + 16, int(std::ceil(wanted * 1.085)))) << "wanted " << wanted;
    // Never falling as the wanted size rises, so a growing picture is never sent back to a smaller
    // step.
    ASSERT_GE(step, previous) << "wanted " << wanted;
    previous = step;
  }
}

// An exact raster is made at first sight or once the size has been held for kSettleFrames, even if
// a larger one would do. In between, the smallest existing raster that is large enough is reused,
// in whatever order they are listed; failing that, the next step is made, as 112 for a wanted 101.
TEST(RasterSize, StillPicturesGetTheirExactSizeAndMovingOnesShareSteps) {
  struct Case {
    const char* name;
    std::vector<int> made;
    int wanted, held;
    SizeChoice expected;
  };
  const Case cases[] = {
      {"first sight: exact", {}, 100, 0, {100, true}},
      {"the exact size exists", {100}, 100, 0, {100, false}},
      {"changing size: the next step", {100}, 101, 1, {112, true}},
      {"changing size within a step: reused", {112}, 105, 2, {112, false}},
      {"held long enough: exact", {112}, 105, kSettleFrames, {105, true}},
      {"never a smaller raster", {96}, 100, 0, {112, true}},
      {"the smallest that fits", {128, 112}, 100, 0, {112, false}},
  };
  for (const Case& c : cases) {
    SizeChoice got = chooseSize(c.made, c.wanted, c.held);
    EXPECT_EQ(got.size, c.expected.size) << c.name;
    EXPECT_EQ(got.make, c.expected.make) << c.name;
  }
}

}  // namespace
}  // namespace gu::desktop
