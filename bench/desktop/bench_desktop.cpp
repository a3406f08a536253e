// Desktop benchmarks; they open windows, so run them under a display (Xvfb in CI, with a screen
// of at least 720 x 1280: xvfb-run -a -s "-screen 0 1400x1400x24").
//   ColdStart/game, ColdStart/floor: process start to the first presented frame: the game on
//     the sandbox, beside a program that only opens a window and presents (floor_sdl.cpp).
//   Frame: one display frame (a logic step, drawing, present) of 300 sprites and 20 texts at
//     720 x 1280: "Time" is wall time, "CPU" the main thread's, or the whole process's.
//   Frame/step_only, Frame/draw_calls_only: its logic step, and its drawing calls before present.
//   PeakMemory/game, PeakMemory/floor: the largest resident size during the run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/temp_dir.h"
#include "backends/sdl/desktop_app.h"
#include "platform/assets/json_file.h"

extern char** environ;

namespace {

using gu::TempDir;

const std::string kSource = GOINGUP_SOURCE_DIR;

struct Run {
  double secondsToFrame = -1;  // -1: it never presented
  long maxRssKb = 0;
  int status = -1;
};

// Starts a program, times it to its "presented" line on GOINGUP_FIRST_FRAME_FD, lets it finish.
Run spawnAndTime(std::vector<std::string> args) {
  Run run;
  int fds[2];
  if (pipe(fds) != 0) return run;
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("GOINGUP_FIRST_FRAME_FD=", 0) != 0) env.push_back(*e);
  env.push_back("GOINGUP_FIRST_FRAME_FD=" + std::to_string(fds[1]));
  auto pointers = [](std::vector<std::string>& v) {
    std::vector<char*> p;
    for (auto& s : v) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
  };
  auto argv = pointers(args), envp = pointers(env);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  pid_t pid = 0;
  auto start = std::chrono::steady_clock::now();
  int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    return run;
  }
  std::string got;
  char buffer[64];
  ssize_t n;
  while (got.find('\n') == std::string::npos && (n = read(fds[0], buffer, sizeof buffer)) > 0)
    got.append(buffer, size_t(n));
  auto presented = std::chrono::steady_clock::now();
  close(fds[0]);
  rusage usage{};
  int status = 0;
  wait4(pid, &status, 0, &usage);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.maxRssKb = usage.ru_maxrss;
  if (got.rfind("presented", 0) == 0)
    run.secondsToFrame = std::chrono::duration<double>(presented - start).count();
  return run;
}

std::vector<std::string> gameArgs(TempDir& store, int frames) {
  return {GOINGUP_BINARY,
          "--assets",
          kSource + "/assets",
          "--scene",
          "sandbox",
          "--frames",
          std::to_string(frames),
          "--store",
          store.create("goingup-bench-store")};
}

void ColdStart(benchmark::State& state, bool game) {
  for (auto _ : state) {
    TempDir store;
    Run run = spawnAndTime(game ? gameArgs(store, 1) : std::vector<std::string>{GOINGUP_FLOOR});
    if (run.secondsToFrame < 0 || run.status != 0) {
      state.SkipWithError("the program did not present a frame");
      break;
    }
    state.SetIterationTime(run.secondsToFrame);
  }
}

void PeakMemory(benchmark::State& state, bool game) {
  for (auto _ : state) {
    TempDir store;
    Run run = spawnAndTime(game ? gameArgs(store, 300) : std::vector<std::string>{GOINGUP_FLOOR});
    if (run.status != 0) {
      state.SkipWithError("the program failed");
      break;
    }
    state.counters["max_rss_MB"] = double(run.maxRssKb) / 1024.0;
  }
}

// A scene of 300 sprites (a third of them spinning) and 20 texts, from the game's own art.
std::string frameScene() {
  const char* sprites[] = {
      "sprites/items/apple.svg",  "sprites/items/banana.svg", "sprites/items/onion.svg",
      "sprites/title/star.svg",   "sprites/bba/walk1.svg",    "sprites/bba/happy.svg",
      "sprites/bba/portrait.svg", "sprites/ui/btn_coin.svg",  "sprites/ui/price_tag.svg",
      "sprites/ui/spark.svg",     "sprites/digits/3.svg",     "sprites/digits/7.svg"};
  std::mt19937 random(7);
  auto uniform = [&](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(random);
  };
  gu::Json objects = gu::Json::array();
  objects.push_back({{"name", "Hall"},
                     {"position", {0, 0.8}},
                     {"sprite", {{"image", "sprites/elevator/hall_plain.svg"}, {"order", -10}}}});
  for (int i = 1; i < 300; ++i) {
    gu::Json o = {{"name", "Sprite " + std::to_string(i)},
                  {"position", {uniform(-2.6, 2.6), uniform(-4.6, 4.6)}},
                  {"scale", uniform(0.3, 1.0)},
                  {"rotation", uniform(-40, 40)},
                  {"sprite", sprites[size_t(i) % std::size(sprites)]}};
    if (i % 3 == 0)
      o["components"] = gu::Json::array({{{"type", "Spin"}, {"degrees_per_second", 60}}});
    objects.push_back(o);
  }
  gu::Json texts = gu::Json::array();
  const char* words[] = {"Going Up!",        "3,250",     "Stage 12", "Tap the banana to feed her",
                         "Not enough coins", "こんにちは"};
  for (int i = 0; i < 20; ++i) {
    gu::Json t = {{"literal", words[size_t(i) % std::size(words)]},
                  {"size", 24 + (i * 7) % 40},
                  {"color", i % 2 ? "#2b2233" : "#fff6e9"}};
    if (i % 4 == 0) t["width"] = 300;
    texts.push_back({{"name", "Text " + std::to_string(i)},
                     {"position", {uniform(120, 600), 60 + i * 58}},
                     {"text", t}});
  }
  objects.push_back({{"name", "Canvas"}, {"canvas", true}, {"children", texts}});
  return gu::Json{{"objects", objects}}.dump();
}

// One window for every Frame run: 720 x 1280, its rasters settled.
gu::desktop::DesktopApp& frameApp() {
  static TempDir dir;
  static std::unique_ptr<gu::desktop::DesktopApp> app = [] {
    std::string root = dir.create("goingup-bench-assets");
    mkdir((root + "/scenes").c_str(), 0755);
    std::ofstream(root + "/scenes/bench_frame.json") << frameScene();
    std::string sprites = root + "/sprites";
    if (symlink((kSource + "/assets/sprites").c_str(), sprites.c_str()) != 0) perror("symlink");
    gu::desktop::DesktopConfig config;
    config.options.assets = root;
    config.options.scene = "bench_frame";
    config.options.windowWidth = 720;
    config.options.windowHeight = 1280;
    config.options.mute = true;
    config.fontPath = GOINGUP_FONT;
    config.fitToDisplay = false;
    auto made = std::make_unique<gu::desktop::DesktopApp>(config);
    made->engine().loadScene("bench_frame");
    for (int i = 0; i < 120; ++i) {
      made->pumpEvents();
      made->step();
      made->render();
      made->present();
    }
    std::remove((root + "/scenes/bench_frame.json").c_str());
    rmdir((root + "/scenes").c_str());
    std::remove(sprites.c_str());
    return made;
  }();
  return *app;
}

void Frame(benchmark::State& state) {
  gu::desktop::DesktopApp& app = frameApp();
  for (auto _ : state) {
    app.pumpEvents();
    app.step();
    app.render();
    app.present();
  }
  state.counters["items"] = double(app.engine().drawList().items.size());
}

// The parts of a frame: the logic step alone, and the drawing calls alone (no present).
void FrameStep(benchmark::State& state) {
  gu::desktop::DesktopApp& app = frameApp();
  for (auto _ : state) app.step();
}

void FrameDraw(benchmark::State& state) {
  gu::desktop::DesktopApp& app = frameApp();
  for (auto _ : state) {
    state.PauseTiming();
    app.present();
    state.ResumeTiming();
    app.render();
  }
}

}  // namespace

BENCHMARK_CAPTURE(ColdStart, game, true)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ColdStart, floor, false)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
// The memory runs go before the Frame runs: a child started with posix_spawn inherits the
// parent's peak resident size, which the Frame window would raise.
BENCHMARK_CAPTURE(PeakMemory, game, true)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PeakMemory, floor, false)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Frame)->Name("Frame/main_thread")->Unit(benchmark::kMillisecond);
BENCHMARK(Frame)
    ->Name("Frame/process")
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(FrameStep)->Name("Frame/step_only")->Unit(benchmark::kMillisecond);
BENCHMARK(FrameDraw)->Name("Frame/draw_calls_only")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
