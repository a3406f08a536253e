/*
 * Opens files by name for reading or writing and accepts only regular ones. Both functions open
 * without blocking first, then examine the open descriptor, so the file checked is the very one
 * used. Failures put their reason in `why`, and those found after opening pass through
 * failClosing, which releases the descriptor.
 */
#include "platform/assets/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace gu {

namespace {

// The reason arrives as a finished string, so close() changing errno cannot alter it.
bool failClosing(int fd, std::string& why, std::string reason) {
  ::close(fd);
  why = std::move(reason);
  return false;
}

}  // namespace

bool readRegularFile(const std::string& path, size_t maxBytes, std::string& out, std::string& why) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) return failClosing(fd, why, std::strerror(errno));
  if (!S_ISREG(info.st_mode)) return failClosing(fd, why, "not a regular file");
  auto tooLarge = [&] { return "larger than " + std::to_string(maxBytes) + " bytes"; };
  // A file of exactly maxBytes passes.
  if (static_cast<unsigned long long>(info.st_size) > maxBytes)
    return failClosing(fd, why, tooLarge());
  std::string data;
  char buffer[16384];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got < 0) return failClosing(fd, why, std::strerror(errno));
    if (got == 0) break;
    // The file may grow while it is read.
    if (data.size() + static_cast<size_t>(got) > maxBytes) return failClosing(fd, why, tooLarge());
    data.append(buffer, static_cast<size_t>(got));
  }
  // An interrupted close is no failure here, since the data is already in memory.
  if (::close(fd) != 0 && errno != EINTR) {
    why = std::strerror(errno);
    return false;
  }
  // `out` is assigned only on success; an empty file gives an empty string and true.
  out = std::move(data);
  return true;
}

int openRegularFileForWriting(const std::string& path, std::string& why) {
  // Non-blocking, so a FIFO with no reader fails at once instead of waiting for one; and no
  // truncation before the file is known to be plain.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) {
    // ENXIO is how this open reports a FIFO without a reader. One that has a reader opens, and the
    // S_ISREG test refuses it.
    why = errno == ENXIO ? "not a regular file" : std::strerror(errno);
    return -1;
  }
  auto refuse = [&](std::string reason) {
    failClosing(fd, why, std::move(reason));
    return -1;
  };
  struct stat info {};
  if (::fstat(fd, &info) != 0) return refuse(std::strerror(errno));
  if (!S_ISREG(info.st_mode)) return refuse("not a regular file");
  int flags = ::fcntl(fd, F_GETFL);
  // Restores blocking writes for the caller, then truncates last, so every earlier refusal leaves
  // existing contents intact.
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 || ::ftruncate(fd, 0) != 0)
    return refuse(std::strerror(errno));
  // The caller now owns the descriptor and must close it.
  return fd;
}

}  // namespace gu
