#pragma once
// Keeps the lines that libraries print straight to stderr while they look for a display or a
// sound device (ALSA's "cannot find card", a desktop bus complaining) off the player's terminal:
// while one of these lives, stderr goes through a pipe, and when it ends only the game's own
// lines (those starting "goingup:") are passed on. The game then says in its one line what it
// found. The game's own messages do not go through the pipe at all: `say` writes them to the
// real stderr at once, whole, whatever thread holds the descriptor back.
#include <string>
#include <thread>

namespace gu::desktop {

// One of the game's own lines (a line break is added), written whole to the terminal's stderr.
void say(const std::string& line);

class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

  // What came through and was kept back (for tests).
  const std::string& heldBack() const { return heldBack_; }

 private:
  int saved_ = -1;
  int outer_ = -1;  // where `say` wrote before this one
  int pipe_ = -1;   // the reading end
  std::string got_, heldBack_;
  std::thread reader_;
};

}  // namespace gu::desktop
