#pragma once
// Keeps the lines that libraries print straight to stderr while they look for a display or a
// sound device (ALSA's "cannot find card", a desktop bus complaining) off the player's terminal:
// while one of these lives, stderr goes through a pipe, and when it ends only the game's own
// lines (those starting "goingup:") are passed on. The game then says in its one line what it
// found.
#include <string>
#include <thread>

namespace gu::desktop {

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
  int pipe_ = -1;  // the reading end
  std::string got_, heldBack_;
  std::thread reader_;
};

}  // namespace gu::desktop
