#include "backends/sdl/quiet_stderr.h"

#include <unistd.h>

#include <cstdio>
#include <sstream>

namespace gu::desktop {

QuietStderr::QuietStderr() {
  int fds[2];
  std::fflush(stderr);
  saved_ = dup(STDERR_FILENO);
  if (saved_ < 0 || pipe(fds) != 0) return;
  if (dup2(fds[1], STDERR_FILENO) < 0) {
    close(fds[0]);
    close(fds[1]);
    return;
  }
  close(fds[1]);
  pipe_ = fds[0];
  // Drained as it comes, so a talkative library never fills the pipe and blocks.
  reader_ = std::thread([this] {
    char buffer[1024];
    for (ssize_t n; (n = read(pipe_, buffer, sizeof buffer)) > 0;) got_.append(buffer, size_t(n));
  });
}

QuietStderr::~QuietStderr() {
  std::fflush(stderr);
  if (saved_ >= 0) {
    dup2(saved_, STDERR_FILENO);  // closes the pipe's last writing end: the reader sees its end
    close(saved_);
  }
  if (reader_.joinable()) reader_.join();
  if (pipe_ >= 0) close(pipe_);
  std::istringstream lines(got_);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("goingup:", 0) == 0)
      std::fprintf(stderr, "%s\n", line.c_str());
    else
      heldBack_ += line + "\n";
  }
}

}  // namespace gu::desktop
