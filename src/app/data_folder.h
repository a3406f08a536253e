#pragma once
// Where the program finds its content (assets/) and its font (fonts/goingup.otf), so it runs
// from any working directory: installed (share/goingup beside bin/) or in its build folder.
#include <optional>
#include <string>
#include <vector>

namespace gu {

// The folder of the running executable ("" when the system does not say).
std::string executableFolder();

// The folders that may hold the program's data, most likely first: the installed data folder
// (share/goingup relative to the executable's bin/), then the executable's own folder (the
// build tree, where the build links assets/ and writes fonts/).
std::vector<std::string> dataFolders(const std::string& executableFolder);

struct AssetsChoice {
  std::string folder;  // empty: none found; `why` says where it looked
  std::string why;
};

// The content folder: --assets when given, else GOINGUP_ASSETS when set (either must exist),
// else the first data folder that has assets/.
AssetsChoice chooseAssets(const std::string& option, const char* environment,
                          const std::vector<std::string>& dataFolders);

// fonts/goingup.otf in the first data folder that has it; empty when none does.
std::string findFont(const std::vector<std::string>& dataFolders);

}  // namespace gu
