#pragma once
// The command line of the goingup program.
#include <optional>
#include <string>

namespace gu {

struct AppOptions {
  bool headless = false;
  bool check = false;
  bool help = false;
  bool version = false;
  std::string script;
  std::string store;   // folder of the persistent store
  std::string assets;  // empty: found beside the executable (app/data_folder.h)
  std::string scene;
  std::optional<unsigned long long> seed;
  std::string screenshot;
  int frames = 0;
  int windowWidth = 450, windowHeight = 800;
  bool fullscreen = false;
  bool mute = false;
  std::string frameLog;     // CSV of every frame's main-thread times
  std::string desktopOnly;  // the last option given that only the desktop game takes
  bool paced = false;       // a script's or a counted run's frames at 60 Hz of real time
};

// Parses argv; on a bad option returns nullopt and sets `error`.
std::optional<AppOptions> parseOptions(int argc, char** argv, std::string& error);

extern const char* const kUsage;

}  // namespace gu
