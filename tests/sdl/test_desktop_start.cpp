// Starting the desktop game where it cannot show itself or play sound: one line of its own on
// stderr, never the libraries' raw complaints.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/temp_dir.h"
#include "run_program.h"

namespace gu::desktop {
namespace {

const std::string kSource = GOINGUP_SOURCE_DIR;

Ran runGame(const std::string& environment, const std::string& args) {
  TempDir dir;
  std::string out = dir.create("goingup-start");
  Ran r = runCommand("cd " + kSource + " && " + environment + " " + GOINGUP_BINARY + " " + args +
                     " --store " + out + " 2>&1 >/dev/null");
  std::remove((out + "/progress.json").c_str());
  return r;
}

TEST(DesktopStart, WithNoDisplayTheGameSaysSoInOneLineAndExitsWithOne) {
  Ran r = runGame("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "--frames 1 --mute");
  EXPECT_EQ(r.status, 1);
  ASSERT_EQ(r.lines.size(), 1u) << joined(r.lines);
  EXPECT_EQ(r.lines[0].rfind("goingup: no display", 0), 0u) << r.lines[0];
}

TEST(DesktopStart, WithNoSoundCardOnlyTheGamesOwnLineIsPrinted) {
  // ALSA with no card behind it: the library's own lines stay hidden.
  Ran r = runGame("SDL_AUDIODRIVER=alsa", "--scene sandbox --frames 2");
  EXPECT_EQ(r.status, 0) << joined(r.lines);
  for (const std::string& line : r.lines)
    EXPECT_EQ(line.rfind("goingup:", 0), 0u) << "a line that is not the game's: " << line;
}

}  // namespace
}  // namespace gu::desktop
