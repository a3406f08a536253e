#pragma once
// The folder of the game's content. Content names assets by paths relative to it
// ("sprites/items/banana.svg"); a path that climbs out (".."), is absolute or is empty is
// refused, so a scene file can never make the game read outside its own assets.
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>

#include "platform/assets/json_fwd.h"

namespace gu {

class AssetRoot {
 public:
  explicit AssetRoot(std::string dir = "assets");

  const std::string& dir() const { return dir_; }

  // Whether `rel` is a safe relative asset path (no "..", not absolute, no backslash, no NUL).
  static bool isSafe(const std::string& rel);

  // Throws LoadError(file, place, ...) when `rel` is unsafe or names no file.
  void requireFile(const std::string& rel, const std::string& file, const std::string& place) const;

  // Whether `rel` is a safe path to a file. A file found is remembered (scenes name the same
  // pictures and sounds again and again); a missing one is looked for again every time.
  bool exists(const std::string& rel) const;
  std::string diskPath(const std::string& rel) const;
  // How errors name an asset: "assets/scenes/title.json".
  std::string shownName(const std::string& rel) const { return "assets/" + rel; }

  Json readJson(const std::string& rel) const;
  std::string readText(const std::string& rel) const;

 private:
  struct Found {
    std::mutex lock;  // the desktop prepares scenes on workers
    std::unordered_set<std::string> files;
  };
  std::string dir_;
  std::shared_ptr<Found> found_ = std::make_shared<Found>();
};

}  // namespace gu
