#pragma once
// A fault in a content or settings file, located by file and place (a JSON pointer such as
// "/objects/7/components/0/renda_num", or "line 3, column 14"). Loaders throw it; the program
// prints what() as one line and exits with status 2.
#include <stdexcept>
#include <string>

namespace gu {

class LoadError : public std::runtime_error {
 public:
  LoadError(std::string file, std::string place, const std::string& message)
      : std::runtime_error(compose(file, place, message)),
        file_(std::move(file)),
        place_(std::move(place)) {}

  const std::string& file() const { return file_; }
  const std::string& place() const { return place_; }

 private:
  static std::string compose(const std::string& file, const std::string& place,
                             const std::string& message) {
    std::string out = file;
    if (!place.empty()) out += ": " + place;
    return out + ": " + message;
  }
  std::string file_;
  std::string place_;
};

}  // namespace gu
