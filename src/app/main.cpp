// goingup: the game. With --headless it runs a script without a window and prints dumps.
// goingup-headless is the same program built without the desktop: always that headless run.
#include <sys/stat.h>

#include <cstdio>
#include <iostream>

#include "app/options.h"
#include "app/temp_dir.h"
#include "game.h"
#include "platform/assets/load_error.h"
#include "platform/assets/regular_file.h"
#include "session/script.h"
#include "session/session.h"

#ifdef GOINGUP_HAVE_SDL
#include "backends/sdl/sdl_app.h"
#endif

namespace {

// A script is a page of commands; anything this large is not one.
constexpr size_t kMaxScriptBytes = 16u << 20;

int runHeadless(const gu::AppOptions& o) {
  if (o.script.empty()) {
    std::fprintf(stderr, "goingup: --headless needs --script FILE\n%s", gu::kUsage);
    return 2;
  }
  std::string text, why;
  if (!gu::readRegularFile(o.script, kMaxScriptBytes, text, why)) {
    std::fprintf(stderr, "goingup: --script %s: cannot read the script (%s)\n", o.script.c_str(),
                 why.c_str());
    return 2;
  }
  gu::TempDir temp;
  std::string storeDir = o.store.empty() ? temp.create("goingup-store") : o.store;
  gu::Session session({o.assets, storeDir});
  if (o.seed) session.engine().random().reseed(*o.seed);
  try {
    gu::runScript(session, text, std::cout);
  } catch (const gu::SessionError& e) {
    std::fprintf(stderr, "%s:%s\n", o.script.c_str(), e.what());
    return 2;
  } catch (const gu::ContentFault& e) {
    std::fprintf(stderr, "%s: content fault in scene %s: %s\n", o.script.c_str(),
                 session.engine().sceneName().c_str(), e.what());
    return 2;
  }
  return 0;
}

int checkAll(const gu::AppOptions& o) {
  gu::MemoryStore store;
  gu::Log log;
  auto engine = gu::game::makeEngine({o.assets, &store, &log});
  auto names = gu::game::sceneNames(engine->assets());
  for (const std::string& name : names) engine->checkScene(name);
  std::printf("%zu scenes checked\n", names.size());
  return 0;
}

#ifdef GOINGUP_HAVE_SDL
// The desktop backend gets only what it needs from the command line.
gu::desktop::DesktopOptions desktopOptions(const gu::AppOptions& o) {
  gu::desktop::DesktopOptions d;
  d.assets = o.assets;
  d.store = o.store;
  d.scene = o.scene;
  d.script = o.script;
  d.seed = o.seed;
  d.screenshot = o.screenshot;
  d.frames = o.frames;
  d.windowWidth = o.windowWidth;
  d.windowHeight = o.windowHeight;
  d.fullscreen = o.fullscreen;
  d.mute = o.mute;
  d.frameLog = o.frameLog;
  d.paced = o.paced;
  return d;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto options = gu::parseOptions(argc, argv, error);
  if (!options) {
    // A bad value is said in one line; an option we do not know may be a typo of one we do.
    bool unknown = error.rfind("unknown option", 0) == 0;
    std::fprintf(stderr, "goingup: %s\n%s", error.c_str(), unknown ? gu::kUsage : "");
    return 2;
  }
  if (options->version) {
#if defined(GOINGUP_HEADLESS_PROGRAM)
    std::puts("goingup-headless 0.1 (headless)");
#elif defined(GOINGUP_HAVE_SDL)
    std::puts("goingup 0.1 (desktop, headless)");
#else
    std::puts("goingup 0.1 (headless)");
#endif
    return 0;
  }
  if (options->help) {
    std::fputs(gu::kUsage, stdout);
    return 0;
  }
  // Otherwise every scene would be reported missing, which points the wrong way.
  struct stat assets {};
  if (::stat(options->assets.c_str(), &assets) != 0 || !S_ISDIR(assets.st_mode)) {
    std::fprintf(stderr, "goingup: --assets %s: no such folder\n", options->assets.c_str());
    return 2;
  }
  try {
    if (options->check) return checkAll(*options);
#ifdef GOINGUP_HEADLESS_PROGRAM
    return runHeadless(*options);  // goingup-headless: every run is the headless run
#else
    if (options->headless) return runHeadless(*options);
#endif
#ifdef GOINGUP_HAVE_SDL
    return gu::runSdlApp(desktopOptions(*options));
#else
    std::fprintf(stderr,
                 "goingup: built without the desktop backend; use --headless --script FILE\n");
    return 2;
#endif
  } catch (const gu::LoadError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 2;
  }
}
