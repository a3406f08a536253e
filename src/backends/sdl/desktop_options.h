#pragma once
// What the desktop game is asked to do: the window, the first scene, a scripted or counted run.
// The program fills it from its command line; the backend knows nothing of that command line.
#include <optional>
#include <string>

namespace gu::desktop {

struct DesktopOptions {
  std::string assets = "assets";
  std::string font;   // the game's font; empty: fonts/goingup.otf beside the executable
  std::string store;  // folder of the persistent store; empty: SDL's folder for the game
  std::string scene;  // empty: the game's first scene
  std::string script;
  std::optional<unsigned long long> seed;
  std::string screenshot;  // saved after the last frame of --frames or --script
  int frames = 0;          // 0: play
  int windowWidth = 450, windowHeight = 800;
  bool fullscreen = false;
  bool mute = false;
  std::string frameLog;  // a CSV of every frame's main-thread times; empty: none
  // A scripted or counted run shows its frames as a 60 Hz display would, in real time, even
  // where the display does not wait for its refresh (a benchmark's virtual screen).
  bool paced = false;
};

}  // namespace gu::desktop
