// Engine benchmarks: one headless frame of a busy scene (300 objects, and the same mix at 1,000
// and 3,000), loading the 300-object scene from JSON, and rendering each piece of the game's
// music. Goals on our machines: a frame under 20 µs at 1,000 objects, a load under 3 ms.
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <fstream>

#include "app/temp_dir.h"
#include "game.h"
#include "platform/audio/synth.h"
#include "platform/engine/engine.h"

namespace {

// `objects` objects (half in the world, half on the canvas); per 300 of them 50 components and 40
// colliders of which 10 are triggers: 300 is about the size of a busy stage.
std::string busyScene(int objects) {
  gu::Json world = gu::Json::array(), ui = gu::Json::array();
  const int half = objects / 2, colliders = objects * 40 / 300, triggers = objects * 10 / 300,
            spinning = objects * 25 / 300;
  for (int i = 0; i < half; ++i) {
    gu::Json o = {{"name", "w" + std::to_string(i)},
                  {"position", {(i % 15) * 0.4 - 3, (i / 15) * 0.8 - 4}},
                  {"sprite", {{"image", "sprites/box.svg"}, {"order", i % 5}}}};
    if (i < colliders) o["collider"] = {{"box", {0.5, 0.5}}, {"trigger", i < triggers}};
    if (i < spinning) o["components"] = gu::Json::array({{{"type", "Spin"}}});
    world.push_back(o);
  }
  for (int i = 0; i < objects - half - 1; ++i) {
    gu::Json o = {{"name", "u" + std::to_string(i)},
                  {"position", {(i % 10) * 70 + 40, (i / 10) * 80 + 40}},
                  {"sprite", "sprites/box.svg"}};
    if (i < spinning) o["components"] = gu::Json::array({{{"type", "Spin"}}});
    ui.push_back(o);
  }
  world.push_back({{"name", "Canvas"}, {"canvas", true}, {"children", ui}});
  return gu::Json{{"objects", world}}.dump();
}

constexpr int kSizes[] = {300, 1000, 3000};

struct BusyAssets {
  gu::TempDir dir;
  std::string root;
  std::string scene(int n) const { return root + "/scenes/busy" + std::to_string(n) + ".json"; }
  BusyAssets() {
    root = dir.create("goingup-bench");
    ::mkdir((root + "/scenes").c_str(), 0755);
    ::mkdir((root + "/sprites").c_str(), 0755);
    for (int n : kSizes) std::ofstream(scene(n)) << busyScene(n);
    std::ofstream(root + "/sprites/box.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)"
           R"(<rect width="64" height="64" fill="#2ec4b6"/></svg>)";
  }
  ~BusyAssets() {
    for (int n : kSizes) std::remove(scene(n).c_str());
    std::remove((root + "/sprites/box.svg").c_str());
    ::rmdir((root + "/scenes").c_str());
    ::rmdir((root + "/sprites").c_str());
  }
};

BusyAssets& assets() {
  static BusyAssets a;
  return a;
}

void BM_HeadlessFrame(benchmark::State& state) {
  gu::MemoryStore store;
  gu::Log log;
  auto engine = gu::game::makeEngine({assets().root, &store, &log});
  engine->loadSceneNow("busy" + std::to_string(state.range(0)));
  gu::PointerInput pointer;
  engine->step(1.0f / 60, pointer);
  for (auto _ : state) {
    engine->step(1.0f / 60, pointer);
    benchmark::DoNotOptimize(engine->drawList().items.data());
  }
  state.counters["drawn"] = double(engine->drawList().items.size());
}
BENCHMARK(BM_HeadlessFrame)->Arg(300)->Arg(1000)->Arg(3000);

void BM_LoadBusyScene(benchmark::State& state) {
  gu::MemoryStore store;
  gu::Log log;
  auto engine = gu::game::makeEngine({assets().root, &store, &log});
  for (auto _ : state) engine->loadSceneNow("busy300");
}
BENCHMARK(BM_LoadBusyScene)->Unit(benchmark::kMicrosecond);

const char* const kMusic[] = {"bgm_title",   "bgm_select", "bgm_stage_a", "bgm_stage_b",
                              "bgm_stage_c", "bgm_ending", "bgm_gameover"};

// The piece a benchmark's argument names, its name on the benchmark's line.
gu::Json musicFor(benchmark::State& state) {
  const std::string name = kMusic[state.range(0)];
  state.SetLabel(name);
  return gu::readJsonFile(std::string(GOINGUP_SOURCE_DIR) + "/assets/sounds/" + name + ".json",
                          name);
}

// A whole piece, as the page renders it (a slice a frame) when a scene that plays it starts.
void BM_RenderMusic(benchmark::State& state) {
  const gu::Json recipe = musicFor(state);
  for (auto _ : state) benchmark::DoNotOptimize(gu::renderSound(recipe, "bench").samples.data());
}
BENCHMARK(BM_RenderMusic)->DenseRange(0, std::size(kMusic) - 1)->Unit(benchmark::kMillisecond);

// A piece made ready to stream, as the desktop's sound worker plans it for a scene.
void BM_PlanMusic(benchmark::State& state) {
  const gu::Json recipe = musicFor(state);
  for (auto _ : state) benchmark::DoNotOptimize(gu::planMusic(recipe, "bench").get());
}
BENCHMARK(BM_PlanMusic)->DenseRange(0, std::size(kMusic) - 1)->Unit(benchmark::kMillisecond);

// One sound device callback's worth (1024 samples) of a piece streamed as it plays, looping.
void BM_StreamMusicCallback(benchmark::State& state) {
  gu::MusicStream stream(gu::planMusic(musicFor(state), "bench"));
  int16_t out[1024];
  for (auto _ : state) benchmark::DoNotOptimize(stream.read(out, std::size(out), true));
}
BENCHMARK(BM_StreamMusicCallback)
    ->DenseRange(0, std::size(kMusic) - 1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
