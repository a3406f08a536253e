// Rasterises an SVG with the same rasteriser the desktop game uses, for looking at art.
// Usage: goingup_svg2png IN.svg OUT.png [WIDTH HEIGHT]  (default: the SVG's own size)
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 3 && argc != 5) {
    std::fprintf(stderr, "usage: goingup_svg2png IN.svg OUT.png [WIDTH HEIGHT]\n");
    return 2;
  }
  int width = argc == 5 ? std::atoi(argv[3]) : 0;
  int height = argc == 5 ? std::atoi(argv[4]) : 0;
  SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
  if (!in) {
    std::fprintf(stderr, "%s: %s\n", argv[1], SDL_GetError());
    return 1;
  }
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(in, width, height);
  SDL_RWclose(in);
  if (!surface) {
    std::fprintf(stderr, "%s: %s\n", argv[1], IMG_GetError());
    return 1;
  }
  int rc = IMG_SavePNG(surface, argv[2]) == 0 ? 0 : 1;
  if (rc) std::fprintf(stderr, "%s: %s\n", argv[2], IMG_GetError());
  SDL_FreeSurface(surface);
  return rc;
}
