// What the desktop game reads or writes by name must be a plain file: a folder, a FIFO or a
// device given as --script, --frame-log or --screenshot ends the run at once with one line of
// its own and status 2, never a hang or a read without end. The game's own lines always reach
// the terminal whole, also while the sound device is being looked for. A store folder that cannot
// take a file leaves the game playing, with a notice in the window and one line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/temp_dir.h"
#include "backends/sdl/desktop_app.h"
#include "run_program.h"

namespace gu::desktop {
namespace {

const std::string kSource = GOINGUP_SOURCE_DIR;

Ran runGame(const std::string& args, const std::string& environment = "SDL_AUDIODRIVER=dummy") {
  // A minute to finish: a hang shows as status 124.
  return runCommand("cd " + kSource + " && " + environment + " timeout 60 " + GOINGUP_BINARY + " " +
                    args + " 2>&1 >/dev/null");
}

// Paths of each kind that is not a plain file, made fresh in a folder of their own.
struct Kinds {
  TempDir temp;
  std::string dir, fifo, file;
  Kinds() {
    dir = temp.create("goingup-paths");
    fifo = dir + "/fifo";
    file = dir + "/file";
    ::mkfifo(fifo.c_str(), 0600);
    std::ofstream(file) << "scene sandbox\n";
  }
  ~Kinds() {
    std::remove(fifo.c_str());
    std::remove(file.c_str());
  }
  std::vector<std::pair<std::string, std::string>> notPlainFiles() const {
    return {{"a folder", dir},
            {"a FIFO", fifo},
            {"a device", "/dev/zero"},
            {"a path under a file", file + "/x"},
            {"a missing folder", dir + "/no/such"}};
  }
};

TEST(DesktopPaths, EveryPathThatIsNotAPlainFileEndsTheRunWithOneLineAndStatusTwo) {
  Kinds k;
  struct Option {
    const char* name;
    const char* before;  // the rest of the command line
    const char* said;    // what the one line says
  };
  const Option options[] = {
      {"--script", "", "cannot read the script"},
      {"--frame-log", "--scene sandbox --frames 2 --mute", "cannot write the frame log"},
      {"--screenshot", "--scene sandbox --frames 2 --mute", "cannot save the screenshot"},
  };
  for (const Option& o : options) {
    for (const auto& [kind, path] : k.notPlainFiles()) {
      // /dev/zero could be written to as a frame log or a picture; it is no file all the same.
      Ran r =
          runGame(std::string(o.before) + " --store " + k.dir + "/store " + o.name + " " + path);
      std::string why = std::string(o.name) + " " + kind;
      EXPECT_EQ(r.status, 2) << why << "\n" << joined(r.lines);
      ASSERT_EQ(r.lines.size(), 1u) << why << "\n" << joined(r.lines);
      EXPECT_NE(r.lines[0].find(o.said), std::string::npos) << why << ": " << r.lines[0];
      EXPECT_NE(r.lines[0].find(path), std::string::npos) << why << ": " << r.lines[0];
    }
  }
  std::remove((k.dir + "/store/progress.json").c_str());
  ::rmdir((k.dir + "/store").c_str());
}

TEST(DesktopPaths, AScriptLargerThanAnyScriptIsRefusedBeforeItIsRead) {
  Kinds k;
  std::string big = k.dir + "/big.script";
  { std::ofstream(big) << "dump\n"; }
  ASSERT_EQ(::truncate(big.c_str(), 17 << 20), 0);  // sparse: no disk used
  Ran r = runGame("--store " + k.dir + " --script " + big);
  EXPECT_EQ(r.status, 2);
  ASSERT_EQ(r.lines.size(), 1u) << joined(r.lines);
  EXPECT_NE(r.lines[0].find("larger than 16777216 bytes"), std::string::npos) << r.lines[0];
  std::remove(big.c_str());
  std::remove((k.dir + "/progress.json").c_str());
}

// The script's own complaints are the game's: they reach the terminal as they stand, whichever
// sound driver is being tried while they are made.
TEST(DesktopPaths, TheScriptsOwnErrorLinesAlwaysReachTheTerminal) {
  Kinds k;
  std::string bad = k.dir + "/bad.script";
  std::ofstream(bad) << "frobnicate\n";
  for (const char* driver : {"SDL_AUDIODRIVER=dummy", "SDL_AUDIODRIVER=alsa"}) {
    for (int run = 0; run < 3; ++run) {
      Ran unknown = runGame("--mute --store " + k.dir + " --script " + bad, driver);
      EXPECT_EQ(unknown.status, 2) << driver;
      EXPECT_EQ(joined(unknown.lines).find(bad + ":1: unknown command \"frobnicate\""), size_t(0))
          << driver << ", run " << run << ":\n"
          << joined(unknown.lines);
      Ran missing = runGame("--mute --store " + k.dir + " --script " + k.dir + "/none", driver);
      EXPECT_EQ(missing.status, 2) << driver;
      EXPECT_NE(joined(missing.lines).find("cannot read the script"), std::string::npos)
          << driver << ", run " << run << ":\n"
          << joined(missing.lines);
    }
  }
  std::remove(bad.c_str());
  std::remove((k.dir + "/progress.json").c_str());
}

TEST(DesktopPaths, AStoreFolderThatCannotTakeAFileLeavesTheGamePlayingWithANotice) {
  Kinds k;
  for (const std::string& store : {std::string("/proc/self"), k.file, k.fifo}) {
    Ran r = runGame("--scene sandbox --frames 3 --mute --store " + store);
    EXPECT_EQ(r.status, 0) << store << "\n" << joined(r.lines);
    // The store's own log line may say what it found at its start; one line says what follows.
    int said = 0;
    for (const std::string& line : r.lines) {
      EXPECT_EQ(line.rfind("goingup: ", 0), 0u) << store << ": " << line;
      said += line.rfind("goingup: progress cannot be saved: ", 0) == 0;
    }
    EXPECT_EQ(said, 1) << store << "\n" << joined(r.lines);
  }
  // In the window: a notice over the first seconds of play, then the game alone.
  DesktopConfig config;
  config.options.assets = kSource + "/assets";
  config.options.mute = true;
  config.options.windowWidth = 360;
  config.options.windowHeight = 640;
  config.fontPath = GOINGUP_FONT;
  config.fitToDisplay = false;
  config.storeDir = "/proc/self";
  DesktopApp app(config);
  app.engine().loadScene("sandbox");
  auto bottom = [&] {
    Uint32 p = 0;
    SDL_Rect one{180, 640 - 12, 1, 1};
    SDL_RenderReadPixels(app.renderer(), &one, SDL_PIXELFORMAT_ARGB8888, &p, 4);
    return p & 0xffffff;
  };
  app.pumpEvents();
  app.step();
  app.render();
  EXPECT_EQ(app.notice(), app.engine().strings().get("notice_progress_not_saved"));
  EXPECT_FALSE(app.notice().empty());
  Uint32 withNotice = bottom();
  app.present();
  for (int i = 0; i < 8 * 60 + 2; ++i) app.step();
  app.render();
  EXPECT_TRUE(app.notice().empty()) << "gone after eight seconds";
  EXPECT_NE(bottom(), withNotice) << "the notice's backdrop no longer darkens the bottom";
  app.present();
}

}  // namespace
}  // namespace gu::desktop
