#pragma once
// The desktop game: a window with sound, mouse and touch around the engine.
#include "backends/sdl/desktop_options.h"

namespace gu {

// Runs the game in a window as the options ask and returns the exit status: 1 when the desktop
// cannot (no display, no font), 2 for a bad script. Throws LoadError for broken content.
int runSdlApp(const desktop::DesktopOptions& options);

}  // namespace gu
