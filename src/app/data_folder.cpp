/*
 * Finds the game's assets folder and font on disk. The running program's folder can be turned into
 * candidate data folders, which the assets choice and the font search each try in order, taking
 * the first that fits. Failure is reported by empty strings, and for assets by a message too.
 */
#include "app/data_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include "goingup_version.h"

namespace gu {

namespace {

bool isFolder(const std::string& path) {
  struct stat s {};
  return ::stat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

bool isFile(const std::string& path) {
  struct stat s {};
  return ::stat(path.c_str(), &s) == 0 && S_ISREG(s.st_mode);
}

}  // namespace

std::string executableFolder() {
  char buffer[4096];
  // readlink writes no terminating NUL, so the string is built from the returned length.
  ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return "";
  std::string path(buffer, size_t(n));
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

std::vector<std::string> dataFolders(const std::string& executableFolder) {
  if (executableFolder.empty()) return {};
  return {executableFolder + "/" + GOINGUP_DATA_FROM_BIN, executableFolder};
}

AssetsChoice chooseAssets(const std::string& option, const char* environment,
                          const std::vector<std::string>& dataFolders) {
  // Otherwise every scene would be reported missing, which points the wrong way.
  if (!option.empty()) {
    // A given option that is not a folder ends the search here, with no fallback to the
    // environment or the data folders.
    if (isFolder(option)) return {option, ""};
    return {"", "--assets " + option + ": no such folder"};
  }
  if (environment && *environment) {
    if (isFolder(environment)) return {environment, ""};
    return {"", std::string("GOINGUP_ASSETS ") + environment + ": no such folder"};
  }
  std::string looked;
  for (const std::string& folder : dataFolders) {
    std::string assets = folder + "/assets";
    if (isFolder(assets)) return {assets, ""};
    // For data folders /a and /b this builds "/a/assets, /b/assets" for the message.
    looked += (looked.empty() ? "" : ", ") + assets;
  }
  return {"", "no assets folder (looked in " + (looked.empty() ? "nothing" : looked) +
                  "); give one with --assets DIR or GOINGUP_ASSETS"};
}

std::string findFont(const std::vector<std::string>& dataFolders) {
  for (const std::string& folder : dataFolders) {
    std::string font = folder + "/fonts/goingup.otf";
    if (isFile(font)) return font;
  }
  return "";
}

}  // namespace gu
