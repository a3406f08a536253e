// The frame log: a CSV with its header line and one line per frame, milliseconds to three
// places, and the overlay's figures (the last frame, the worst of the last second).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/temp_dir.h"
#include "session/frame_log.h"

namespace gu::test {
namespace {

// Gives the whole file as one string, or an empty one if it cannot be opened.
std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(FrameLog, WritesTheHeaderThenOneLinePerFrameAsItGoes) {
  TempDir dir;
  std::string path = dir.create("goingup-frames") + "/frames.csv";
  {
    FrameLog log(path);
    ASSERT_TRUE(log.open()) << log.error();
    log.record("title", {0.25, 1.5, 12.0626, true, 16.6667, 1.25, 0.5, 12.06, "present"});
    // The fields left out print as zeros and an empty last column, so the line ends in a comma.
    // 0.0004 ms rounds to 0.000.
    log.record("stage01", {3, 0, 0.0004, false, 1033.25});
    // Read while the log is still open, so lines held back in a buffer until closing would be
    // missing here.
    EXPECT_EQ(slurp(path),
              "frame,scene,step_ms,draw_ms,present_ms,presented,wall_ms,upload_ms,text_ms,"
              "longest_ms,longest\n"
              "1,title,0.250,1.500,12.063,1,16.667,1.250,0.500,12.060,present\n"
              "2,stage01,3.000,0.000,0.000,0,1033.250,0.000,0.000,0.000,\n")
        << "each line is on disk as soon as its frame ends";
  }
  std::remove(path.c_str());
}

TEST(FrameLog, ASceneNameWithACommaIsQuoted) {
  // A comma or a quote puts the field in quotes, and quotes inside it are doubled. The last column
  // follows the same rule.
  EXPECT_EQ(FrameLog::line(7, "a,b \"c\"", {1, 2, 3, true, 4, 0, 0, 2, "upload a,b.svg 64"}),
            "7,\"a,b \"\"c\"\"\",1.000,2.000,3.000,1,4.000,0.000,0.000,2.000,"
            "\"upload a,b.svg 64\"");
}

TEST(FrameLog, AFileThatCannotBeWrittenIsSaidAndNothingElseChanges) {
  FrameLog log("/no/such/folder/frames.csv");
  EXPECT_FALSE(log.open());
  EXPECT_NE(log.error().find("/no/such/folder/frames.csv"), std::string::npos) << log.error();
  // Frames are still counted without a file.
  log.record("title", {1, 1, 1});
  EXPECT_EQ(log.frames(), 1);
}

TEST(FrameLog, TheOverlayShowsTheLastFrameAndTheWorstOfTheLastSecond) {
  FrameLog log;
  log.record("title", {9, 8, 7});
  // Fills the window so that the slow frame is its oldest entry; one more frame pushes it out.
  // That makes kWindow + 1 frames, the 61 in the summary, so the window holds 60.
  for (int i = 0; i < FrameLog::kWindow - 1; ++i) log.record("title", {1, 2, 3});
  EXPECT_EQ(log.worst().stepMs, 9) << "the slow frame is still within the last second";
  log.record("title", {1, 2, 3});
  EXPECT_EQ(log.worst().stepMs, 1) << "and now it is not";
  EXPECT_EQ(log.summary(),
            "frame 61\nstep 1.000 ms (worst 1.000)\ndraw 2.000 ms (worst 2.000)\n"
            "present 3.000 ms (worst 3.000)");
}

}  // namespace
}  // namespace gu::test
