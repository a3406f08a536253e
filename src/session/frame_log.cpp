/*
 * Keeps the times of recent frames in memory and, when given a path, also writes each frame as a
 * CSV line. record feeds both, and worst and summary read only the figures in memory, so the
 * overlay works without a file and after a write error. A null out_ means that no file is being
 * written.
 */
#include "session/frame_log.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/assets/regular_file.h"

namespace gu {

namespace {

std::string ms(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

// Scene and picture names are plain words; a comma or quote would break the column, so it is
// quoted.
std::string csvField(const std::string& s) {
  if (s.find_first_of(",\"\n") == std::string::npos) return s;
  // Inner quotes are doubled: a,"b" becomes "a,""b""".
  std::string out = "\"";
  for (char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

}  // namespace

FrameLog::FrameLog(const std::string& path) : path_(path) {
  if (path.empty()) return;
  std::string why;
  int fd = openRegularFileForWriting(path, why);
  if (fd >= 0 && !(out_ = ::fdopen(fd, "w"))) {
    // Read errno before close, which may change it.
    why = std::strerror(errno);
    ::close(fd);
  }
  if (!out_) {
    error_ = "cannot write the frame log " + path + ": " + why;
    return;
  }
  std::fprintf(out_, "%s\n", kHeader);
}

FrameLog::~FrameLog() {
  if (out_) std::fclose(out_);
}

std::string FrameLog::line(long frame, const std::string& scene, const FrameTimes& t) {
  // The order of the columns must match kHeader.
  return std::to_string(frame) + "," + csvField(scene) + "," + ms(t.stepMs) + "," + ms(t.drawMs) +
         "," + ms(t.presentMs) + "," + (t.presented ? "1" : "0") + "," + ms(t.wallMs) + "," +
         ms(t.uploadMs) + "," + ms(t.textMs) + "," + ms(t.longestMs) + "," + csvField(t.longest);
}

void FrameLog::record(const std::string& scene, const FrameTimes& times) {
  ++frames_;
  last_ = times;
  // A ring of kWindow slots: frame 1 goes to slot 1, frame 60 to slot 0, and frame 61 replaces
  // frame 1.
  recent_[size_t(frames_ % kWindow)] = times;
  // Flushed line by line, so a log of a run that crashes or is killed still ends at its frame.
  if (!out_) return;
  std::string text = line(frames_, scene, times) + "\n";
  if (std::fwrite(text.data(), 1, text.size(), out_) != text.size() || std::fflush(out_) != 0) {
    error_ = "cannot write the frame log " + path_ + ": " + std::strerror(errno);
    std::fclose(out_);
    // Cleared so later calls skip the file and the destructor does not close it twice.
    out_ = nullptr;
  }
}

FrameTimes FrameLog::worst() const {
  FrameTimes w;
  // Slots not yet filled hold zeros and cannot win. Each maximum is taken on its own, so the three
  // may come from different frames.
  for (const FrameTimes& t : recent_) {
    w.stepMs = std::max(w.stepMs, t.stepMs);
    w.drawMs = std::max(w.drawMs, t.drawMs);
    w.presentMs = std::max(w.presentMs, t.presentMs);
  }
  return w;
}

std::string FrameLog::summary() const {
  FrameTimes w = worst();
  return "frame " + std::to_string(frames_) + "\nstep " + ms(last_.stepMs) + " ms (worst " +
         ms(w.stepMs) + ")\ndraw " + ms(last_.drawMs) + " ms (worst " + ms(w.drawMs) +
         ")\npresent " + ms(last_.presentMs) + " ms (worst " + ms(w.presentMs) + ")";
}

}  // namespace gu
