#pragma once
// What the fuzz targets share: a throwaway assets folder that is the real one (links to its
// folders) except for one folder of our own, where each input is written as a file, so every
// input goes through the loaders exactly as a content file would.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gu::fuzz {

// The repository's assets/ folder.
std::string realAssets();
// The repository's tests/fixtures/assets/ folder.
std::string fixtureAssets();

class FuzzAssets {
 public:
  // `own` are the folders under assets/ that get real files ("scenes"), holding links to the real
  // files; the rest are links to the real folders, so nothing is ever written into them.
  explicit FuzzAssets(std::vector<std::string> own, const std::string& from = realAssets());
  ~FuzzAssets();
  FuzzAssets(const FuzzAssets&) = delete;
  FuzzAssets& operator=(const FuzzAssets&) = delete;

  const std::string& root() const { return root_; }
  // Writes assets/<rel> with the input's bytes.
  void write(const std::string& rel, const uint8_t* data, size_t size) const;

 private:
  std::string root_;
};

}  // namespace gu::fuzz
