#pragma once
// The game's debug log: plain text lines, kept for dumps and tests, echoed to a sink if set.
#include <functional>
#include <string>
#include <vector>

namespace gu {

class Log {
 public:
  void write(const std::string& line) {
    lines_.push_back(line);
    if (sink_) sink_(line);
  }
  const std::vector<std::string>& lines() const { return lines_; }
  void clear() { lines_.clear(); }
  void setSink(std::function<void(const std::string&)> sink) { sink_ = std::move(sink); }

 private:
  std::vector<std::string> lines_;
  std::function<void(const std::string&)> sink_;
};

}  // namespace gu
