/*
 * Builds a temporary assets folder mostly out of symlinks, so loaders meet one fuzz input among
 * real content. The constructor lays out the root, write() then replaces single files in its real
 * folders, and the destructor removes the tree.
 */
#include "fuzz_support.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace gu::fuzz {

namespace fs = std::filesystem;

std::string realAssets() {
  return std::string(GOINGUP_SOURCE_DIR) + "/assets";
}

std::string fixtureAssets() {
  return std::string(GOINGUP_SOURCE_DIR) + "/tests/fixtures/assets";
}

FuzzAssets::FuzzAssets(std::vector<std::string> own, const std::string& from) {
  std::string pattern = fs::temp_directory_path().string() + "/goingup-fuzz-XXXXXX";
  // mkdtemp fills in the X's in place, so pattern holds the folder's real name afterwards.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  for (const auto& entry : fs::directory_iterator(from)) {
    fs::path target = fs::path(root_) / entry.path().filename();
    if (std::find(own.begin(), own.end(), entry.path().filename()) == own.end()) {
      fs::create_directory_symlink(entry.path(), target);
      continue;
    }
    fs::create_directory(target);
    for (const auto& inner : fs::directory_iterator(entry.path()))
      fs::create_symlink(inner.path(), target / inner.path().filename());
  }
  // Covers an own folder that the source lacks; for one made in the loop above this does nothing
  // and raises no error.
  for (const std::string& folder : own) fs::create_directory(fs::path(root_) / folder);
}

FuzzAssets::~FuzzAssets() {
  std::error_code ec;
  // remove_all deletes symlinks without following them, so the real assets stay; the error_code
  // form keeps a filesystem error from throwing out of the destructor.
  fs::remove_all(root_, ec);
}

void FuzzAssets::write(const std::string& rel, const uint8_t* data, size_t size) const {
  // The name may be a link to the real file (settings/game.json): replace the link, never write
  // through it.
  std::string path = root_ + "/" + rel;
  if (fs::is_symlink(path)) fs::remove(path);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace gu::fuzz
