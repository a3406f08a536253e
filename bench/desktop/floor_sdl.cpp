// The floor for the desktop game: the least an SDL2 program does to show frames in a window like
// the game's (450 x 800, resizable, HiDPI-aware, accelerated renderer with vsync). Writes
// "presented" to the file descriptor in GOINGUP_FIRST_FRAME_FD once the first frame is up, as
// the game does. `--frames N --frame-log FILE` presents N cleared frames and logs their times in
// the game's frame-log format, so a frame of the game can be set beside a frame of nothing.
// `--picture` also draws one window-sized, half-transparent picture every frame: what any program
// that draws a picture pays a software GL (its shader compiled on the first draw, the texture),
// a second reference beside the bare floor. `--paced` ends each frame at the next refresh of a
// 60 Hz display, as the game's `--paced` does, so both are seen as a player would see them.
#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

namespace {

// The main thread's CPU time in milliseconds, as the game's frame log counts it.
double cpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

using Wall = std::chrono::steady_clock;
const Wall::time_point kStarted = Wall::now();

double wallMs() {
  return std::chrono::duration<double, std::milli>(Wall::now() - kStarted).count();
}

void waitForRefresh() {
  const double refresh = 1000.0 / 60;
  double next = (std::floor(wallMs() / refresh) + 1) * refresh;
  std::this_thread::sleep_until(kStarted + std::chrono::duration<double, std::milli>(next));
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 1;
  const char* logPath = nullptr;
  bool picture = false, paced = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--picture") == 0) picture = true;
    if (std::strcmp(argv[i], "--paced") == 0) paced = true;
    if (i + 1 >= argc) break;
    if (std::strcmp(argv[i], "--frames") == 0) frames = std::max(1, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--frame-log") == 0) logPath = argv[i + 1];
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "floor_sdl: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("Going Up", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        450, 800, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
             : nullptr;
  if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    std::fprintf(stderr, "floor_sdl: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Texture* texture = nullptr;
  if (picture) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 450, 800, 32, SDL_PIXELFORMAT_ABGR8888);
    if (s) {
      SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0xf4, 0xa2, 0x61, 0x80));
      texture = SDL_CreateTextureFromSurface(renderer, s);
      SDL_FreeSurface(s);
    }
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  }
  FILE* log = logPath ? std::fopen(logPath, "w") : nullptr;
  if (log) std::fputs("frame,scene,step_ms,draw_ms,present_ms,presented,wall_ms\n", log);
  for (int f = 1; f <= frames; ++f) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    double start = cpuMs();
    SDL_SetRenderDrawColor(renderer, 0x2b, 0x22, 0x33, 0xff);
    SDL_RenderClear(renderer);
    if (texture) SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    double draw = cpuMs() - start;
    start = cpuMs();
    SDL_RenderPresent(renderer);
    double present = cpuMs() - start;
    if (log) std::fprintf(log, "%d,floor,0.000,%.3f,%.3f,1,%.3f\n", f, draw, present, wallMs());
    if (f == 1)
      if (const char* fd = std::getenv("GOINGUP_FIRST_FRAME_FD"); fd && *fd)
        if (::write(std::atoi(fd), "presented\n", 10) < 0) std::perror("floor_sdl");
    if (paced) waitForRefresh();
  }
  if (log) std::fclose(log);
  if (texture) SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
