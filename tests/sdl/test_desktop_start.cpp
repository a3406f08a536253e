// Starting the desktop game where it cannot show itself or play sound: one line of its own on
// stderr, never the libraries' raw complaints.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/temp_dir.h"

namespace gu::desktop {
namespace {

const std::string kSource = GOINGUP_SOURCE_DIR;

struct Started {
  int status = -1;
  std::vector<std::string> lines;  // of stderr
};

Started runGame(const std::string& environment, const std::string& args) {
  TempDir dir;
  std::string out = dir.create("goingup-start");
  std::string cmd = "cd " + kSource + " && " + environment + " " + GOINGUP_BINARY + " " + args +
                    " --store " + out + " 2>&1 >/dev/null";
  Started r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char line[1024];
  while (std::fgets(line, sizeof line, p)) {
    std::string s = line;
    if (!s.empty() && s.back() == '\n') s.pop_back();
    r.lines.push_back(s);
  }
  int raw = pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::remove((out + "/progress.json").c_str());
  return r;
}

std::string joined(const std::vector<std::string>& lines) {
  std::ostringstream s;
  for (const std::string& l : lines) s << l << "\n";
  return s.str();
}

TEST(DesktopStart, WithNoDisplayTheGameSaysSoInOneLineAndExitsWithOne) {
  Started r = runGame("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "--frames 1 --mute");
  EXPECT_EQ(r.status, 1);
  ASSERT_EQ(r.lines.size(), 1u) << joined(r.lines);
  EXPECT_EQ(r.lines[0].rfind("goingup: no display", 0), 0u) << r.lines[0];
}

TEST(DesktopStart, WithNoSoundCardOnlyTheGamesOwnLineIsPrinted) {
  // ALSA with no card behind it: the library's own lines stay hidden.
  Started r = runGame("SDL_AUDIODRIVER=alsa", "--scene sandbox --frames 2");
  EXPECT_EQ(r.status, 0) << joined(r.lines);
  for (const std::string& line : r.lines)
    EXPECT_EQ(line.rfind("goingup:", 0), 0u) << "a line that is not the game's: " << line;
}

}  // namespace
}  // namespace gu::desktop
