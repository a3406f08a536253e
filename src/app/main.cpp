// goingup: the game. With --headless it runs a script without a window and prints dumps.
// goingup-headless is the same program built without the desktop: always that headless run.
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/data_folder.h"
#include "app/options.h"
#include "app/temp_dir.h"
#include "game.h"
#include "goingup_version.h"
#include "platform/assets/load_error.h"
#include "session/script.h"
#include "session/session.h"

#ifdef GOINGUP_HAVE_SDL
#include "backends/sdl/sdl_app.h"
#endif

namespace {

int runHeadless(const gu::AppOptions& o) {
  if (!o.desktopOnly.empty()) {
    std::fprintf(stderr, "goingup: %s is for the desktop game; a headless run does not take it\n",
                 o.desktopOnly.c_str());
    return 2;
  }
  if (o.script.empty()) {
    std::fprintf(stderr, "goingup: --headless needs --script FILE; try --help\n");
    return 2;
  }
  std::string problem;
  std::optional<std::string> text = gu::readScriptFile(o.script, problem);
  if (!text) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    return 2;
  }
  gu::TempDir temp;
  std::string storeDir = o.store.empty() ? temp.create("goingup-store") : o.store;
  gu::Session session({o.assets, storeDir});
  // A tool asked to keep progress where it cannot: an error, not a run that quietly forgets.
  if (!session.storeProblem().empty()) {
    std::fprintf(stderr, "goingup: --store %s: progress cannot be saved: %s\n", o.store.c_str(),
                 session.storeProblem().c_str());
    return 2;
  }
  if (o.seed) session.engine().random().reseed(*o.seed);
  try {
    gu::runScript(session, *text, std::cout);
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
  // A folder with no scenes is the wrong folder, not a clean one.
  if (names.empty()) {
    std::fprintf(stderr, "goingup: --check: no scenes in %s\n",
                 engine->assets().diskPath("scenes").c_str());
    return 2;
  }
  for (const std::string& name : names) engine->checkScene(name);
  std::printf("%zu scenes checked\n", names.size());
  return 0;
}

#ifdef GOINGUP_HAVE_SDL
// The desktop backend gets only what it needs from the command line.
gu::desktop::DesktopOptions desktopOptions(const gu::AppOptions& o, const std::string& font) {
  gu::desktop::DesktopOptions d;
  d.assets = o.assets;
  d.font = font;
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
    // One line; an option we do not know may be a typo of one we do, and --help lists them.
    bool unknown = error.rfind("unknown option", 0) == 0;
    std::fprintf(stderr, "goingup: %s%s\n", error.c_str(), unknown ? "; try --help" : "");
    return 2;
  }
  if (options->version) {
#if defined(GOINGUP_HEADLESS_PROGRAM)
    std::puts("goingup-headless " GOINGUP_VERSION " (headless)");
#elif defined(GOINGUP_HAVE_SDL)
    std::puts("goingup " GOINGUP_VERSION " (desktop, headless)");
#else
    std::puts("goingup " GOINGUP_VERSION " (headless)");
#endif
    return 0;
  }
  if (options->help) {
    std::fputs(gu::kUsage, stdout);
    return 0;
  }
  // The content beside the program (installed or in its build folder) unless one is named, so
  // it runs from any working directory.
  const auto folders = gu::dataFolders(gu::executableFolder());
  auto assets = gu::chooseAssets(options->assets, std::getenv("GOINGUP_ASSETS"), folders);
  if (assets.folder.empty()) {
    std::fprintf(stderr, "goingup: %s\n", assets.why.c_str());
    return 2;
  }
  options->assets = assets.folder;
  try {
    if (options->check) return checkAll(*options);
#ifdef GOINGUP_HEADLESS_PROGRAM
    return runHeadless(*options);  // goingup-headless: every run is the headless run
#else
    if (options->headless) return runHeadless(*options);
#endif
#ifdef GOINGUP_HAVE_SDL
    return gu::runSdlApp(desktopOptions(*options, gu::findFont(folders)));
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
