#pragma once
// Per-frame main-thread times, for players and for us: a CSV with a header line and one line
// per frame (`frame,scene,step_ms,draw_ms,present_ms,presented,wall_ms`, then what the frame's
// work was made of: `upload_ms,text_ms,longest_ms,longest`), and the figures an on-screen
// overlay shows (the last frame's and the worst of the last second's).
#include <array>
#include <cstdio>
#include <string>

namespace gu {

// Milliseconds of the main thread's CPU time, and what the player saw of the frame.
struct FrameTimes {
  double stepMs = 0;  // every logic step of the frame
  double drawMs = 0;  // building the picture (drawing calls, rasters, uploads)
  double presentMs = 0;
  bool presented = true;  // false: the frame was held and the screen kept the one before
  double wallMs = 0;      // real time at the frame's end, from the run's start
  // Of the frame's work: finished rasters made textures, texts rasterised, and its longest
  // single piece with what it was ("upload sprites/a.svg 512"; empty: nobody timed the pieces).
  double uploadMs = 0;
  double textMs = 0;
  double longestMs = 0;
  std::string longest{};
};

class FrameLog {
 public:
  static constexpr const char* kHeader =
      "frame,scene,step_ms,draw_ms,present_ms,presented,wall_ms,upload_ms,text_ms,longest_ms,"
      "longest";
  static constexpr int kWindow = 60;  // frames the overlay's worst figures cover

  // Logs to `path`, which must be a plain file; empty: no file, only the overlay's figures.
  // `error` says why the file could not be opened or written (then nothing more is written).
  explicit FrameLog(const std::string& path = "");
  ~FrameLog();
  FrameLog(const FrameLog&) = delete;
  FrameLog& operator=(const FrameLog&) = delete;
  bool open() const { return out_ != nullptr; }
  const std::string& error() const { return error_; }

  void record(const std::string& scene, const FrameTimes& times);
  long frames() const { return frames_; }
  const FrameTimes& last() const { return last_; }
  FrameTimes worst() const;  // of the last kWindow frames
  // The overlay's lines.
  std::string summary() const;

  // One CSV line, without its line break.
  static std::string line(long frame, const std::string& scene, const FrameTimes& times);

 private:
  std::string path_;
  std::FILE* out_ = nullptr;
  std::string error_;
  long frames_ = 0;
  FrameTimes last_;
  std::array<FrameTimes, kWindow> recent_{};
};

}  // namespace gu
