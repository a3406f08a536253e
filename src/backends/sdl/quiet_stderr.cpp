#include "backends/sdl/quiet_stderr.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <sstream>

namespace gu::desktop {

namespace {

std::mutex sayLock;
int sayTo = -1;  // the real stderr while a QuietStderr holds descriptor 2; else -1

}  // namespace

void say(const std::string& line) {
  std::string whole = line + "\n";
  std::lock_guard<std::mutex> hold(sayLock);
  std::fflush(stderr);
  int fd = sayTo >= 0 ? sayTo : STDERR_FILENO;
  for (size_t done = 0; done < whole.size();) {
    ssize_t put = ::write(fd, whole.data() + done, whole.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    done += size_t(put);
  }
}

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
  {
    std::lock_guard<std::mutex> hold(sayLock);
    outer_ = sayTo;
    sayTo = saved_;
  }
  // Drained as it comes, so a talkative library never fills the pipe and blocks.
  reader_ = std::thread([this] {
    char buffer[1024];
    for (ssize_t n; (n = read(pipe_, buffer, sizeof buffer)) > 0;) got_.append(buffer, size_t(n));
  });
}

QuietStderr::~QuietStderr() {
  std::fflush(stderr);
  if (pipe_ >= 0) {
    std::lock_guard<std::mutex> hold(sayLock);
    sayTo = outer_;
  }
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
