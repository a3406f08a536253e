#include "backends/sdl/sdl_app.h"

#include <SDL.h>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>

#include "backends/sdl/desktop_app.h"
#include "backends/sdl/desktop_error.h"
#include "backends/sdl/quiet_stderr.h"

namespace gu {

using desktop::say;

namespace {

// The game's font: GOINGUP_FONT if set, else the one the program found in its data folder,
// else fonts/goingup.otf beside the executable, where the build puts it.
std::string fontPath(const desktop::DesktopOptions& o) {
  if (const char* env = std::getenv("GOINGUP_FONT"); env && *env) return env;
  if (!o.font.empty()) return o.font;
  std::string dir;
  if (char* base = SDL_GetBasePath()) {
    dir = base;
    SDL_free(base);
  }
  return dir + "fonts/goingup.otf";
}

// The folder for progress; empty, with why in `missing`, when the system gives none.
std::string storeDir(const desktop::DesktopOptions& o, std::string& missing) {
  if (!o.store.empty()) return o.store;
  std::string dir;
  if (char* pref = SDL_GetPrefPath("GoingUp", "GoingUp")) {
    dir = pref;
    SDL_free(pref);
  }
  if (dir.empty()) {
    missing = *SDL_GetError() ? SDL_GetError() : "the system names none";
    say("goingup: no folder for saved progress (" + missing + "); progress is not kept");
  }
  return dir;
}

}  // namespace

int runSdlApp(const desktop::DesktopOptions& options) {
  desktop::DesktopConfig config;
#ifdef __GLIBC__
  // Each thread that rasterises or renders a sound would get a malloc arena of its own, which
  // keeps what it freed; two arenas hold the game's peak memory down by a few megabytes.
  mallopt(M_ARENA_MAX, 2);
  // Rasters and surfaces are large and come and go with each scene. Given their own
  // mappings they go back to the system when freed; with malloc's sliding threshold they move
  // into the heap after the first is freed and leave it in pieces (1 to 2 MB of a stage's peak).
  // Not before the first frame is up: the window system and the GL driver, loading then, make
  // many blocks of that size, and mapping each of them costs the start 10 to 15 ms.
  config.afterFirstFrame = [] {
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);  // malloc's default, which its sliding raised
    malloc_trim(0);                         // what the start left free in the heap goes back
  };
#endif
  config.options = options;
  config.fontPath = fontPath(options);
  config.storeDir = storeDir(options, config.noStoreFolder);
  config.prepareFirstFrame = true;
  try {
    desktop::DesktopApp app(config);
    return app.run();
  } catch (const desktop::DesktopError& e) {
    say(std::string("goingup: ") + e.what());
    return 1;
  }
}

}  // namespace gu
