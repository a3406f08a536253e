/*
 * Charges thread CPU time to the FrameWork set as current on the same thread. A Piece takes that
 * pointer and a start time when made, and its destructor passes the difference to add(), which
 * keeps the sums and the longest piece. With no current FrameWork, a Piece never reads the clock.
 * The FrameWork a Piece found must outlive it.
 */
#include "backends/sdl/frame_work.h"

#include <ctime>

namespace gu::desktop {

namespace {

thread_local FrameWork* current_ = nullptr;

const char* kindName(FrameWork::Kind kind) {
  switch (kind) {
    case FrameWork::Kind::Upload:
      return "upload";
    case FrameWork::Kind::Text:
      return "text";
    case FrameWork::Kind::Free:
      return "free";
    case FrameWork::Kind::Step:
      return "step";
    case FrameWork::Kind::Present:
      return "present";
  }
  return "";
}

}  // namespace

double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

FrameWork::~FrameWork() {
  if (current_ == this) current_ = nullptr;
}

FrameWork* FrameWork::current() {
  return current_;
}

void FrameWork::setCurrent(FrameWork* work) {
  current_ = work;
}

FrameWork::Piece::Piece(Kind kind, const std::string* name, int size)
    : work_(current_), kind_(kind), name_(name), size_(size) {
  if (work_) start_ = threadCpuMs();
}

FrameWork::Piece::~Piece() {
  if (work_) work_->add(kind_, threadCpuMs() - start_, name_, size_);
}

void FrameWork::add(Kind kind, double ms, const std::string* name, int size) {
  if (kind == Kind::Upload) uploadMs_ += ms;
  if (kind == Kind::Text) textMs_ += ms;
  // Strictly longer pieces replace the record: after 4 ms, another of 4 ms keeps the first one's
  // label, and the string is built for new records alone.
  if (ms <= longestMs_) return;
  longestMs_ = ms;
  longest_ = kindName(kind);
  if (name) longest_ += " " + *name;
  if (size > 0) longest_ += " " + std::to_string(size);
}

void FrameWork::clear() {
  uploadMs_ = textMs_ = longestMs_ = 0;
  longest_.clear();
}

}  // namespace gu::desktop
