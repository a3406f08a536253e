// The floor for the desktop game's start-up: the least an SDL2 program does to show a frame in a
// window like the game's (450 x 800, resizable, HiDPI-aware, accelerated renderer with vsync).
// Writes "presented" to the file descriptor in GOINGUP_FIRST_FRAME_FD once the frame is up,
// as the game does.
#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int, char**) {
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
  SDL_SetRenderDrawColor(renderer, 0x2b, 0x22, 0x33, 0xff);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  if (const char* fd = std::getenv("GOINGUP_FIRST_FRAME_FD"); fd && *fd)
    if (::write(std::atoi(fd), "presented\n", 10) < 0) std::perror("floor_sdl");
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
