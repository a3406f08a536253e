#pragma once
// The main thread's work in a frame, by the pieces that can be long: a finished raster made a
// texture, a text rasterised, a texture freed, the logic steps, the present. Each piece is
// timed in the thread's CPU time; the frame log gets the uploads' and the texts' totals and the
// longest piece with its name, so a long frame says what made it long.
#include <string>

namespace gu::desktop {

// The main thread's CPU time in milliseconds.
double threadCpuMs();

class FrameWork {
 public:
  enum class Kind { Upload, Text, Free, Step, Present };

  FrameWork() = default;
  ~FrameWork();  // no longer the current one
  FrameWork(const FrameWork&) = delete;
  FrameWork& operator=(const FrameWork&) = delete;

  // The frame being made on this thread (the app's own); null where nobody keeps count.
  static FrameWork* current();
  static void setCurrent(FrameWork* work);

  // Times one piece from its making to its end; `name` and `size` say what it was (a
  // picture's path and the size it was made at; a text's font size).
  class Piece {
   public:
    Piece(Kind kind, const std::string* name = nullptr, int size = 0);
    ~Piece();
    Piece(const Piece&) = delete;
    Piece& operator=(const Piece&) = delete;

   private:
    FrameWork* work_;
    Kind kind_;
    const std::string* name_;
    int size_;
    double start_ = 0;
  };

  void add(Kind kind, double ms, const std::string* name, int size);
  double uploadMs() const { return uploadMs_; }
  double textMs() const { return textMs_; }
  double longestMs() const { return longestMs_; }
  const std::string& longest() const { return longest_; }  // "upload sprites/a.svg 512"
  void clear();

 private:
  double uploadMs_ = 0, textMs_ = 0, longestMs_ = 0;
  std::string longest_;
};

}  // namespace gu::desktop
