#include "platform/assets/asset_root.h"

#include <sys/stat.h>

#include "platform/assets/json_file.h"
#include "platform/assets/load_error.h"

namespace gu {

AssetRoot::AssetRoot(std::string dir) : dir_(std::move(dir)) {
  while (dir_.size() > 1 && dir_.back() == '/') dir_.pop_back();
}

bool AssetRoot::isSafe(const std::string& rel) {
  if (rel.empty() || rel.front() == '/' || rel.find('\\') != std::string::npos ||
      rel.find('\0') != std::string::npos || rel.find(':') != std::string::npos)
    return false;
  size_t start = 0;
  // The <= lets the loop see the empty part after a final slash: for "a/" the second round starts
  // at 2, the size, and refuses it.
  while (start <= rel.size()) {
    size_t end = rel.find('/', start);
    if (end == std::string::npos) end = rel.size();
    std::string part = rel.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

bool AssetRoot::exists(const std::string& rel) const {
  {
    // The lock is released before the disk is asked, so a slow stat does not hold up other
    // threads. Two threads may both look for the same file; inserting it twice changes nothing.
    std::lock_guard<std::mutex> lock(found_->lock);
    if (found_->files.count(rel)) return true;
  }
  if (!isSafe(rel)) return false;
  struct stat info {};
  if (::stat(diskPath(rel).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  std::lock_guard<std::mutex> lock(found_->lock);
  found_->files.insert(rel);
  return true;
}

void AssetRoot::requireFile(const std::string& rel, const std::string& file,
                            const std::string& place) const {
  if (!isSafe(rel))
    throw LoadError(file, place, "asset path \"" + rel + "\" is outside assets/ (refused)");
  if (!exists(rel)) throw LoadError(file, place, "missing asset \"" + rel + "\"");
}

std::string AssetRoot::diskPath(const std::string& rel) const {
  return dir_ + "/" + rel;
}

Json AssetRoot::readJson(const std::string& rel) const {
  return readJsonFile(diskPath(rel), shownName(rel));
}

std::string AssetRoot::readText(const std::string& rel) const {
  return readTextFile(diskPath(rel), shownName(rel));
}

}  // namespace gu
