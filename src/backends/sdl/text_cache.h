#pragma once
// Text sprites as textures, rendered with SDL2_ttf from the game's one font at the pixel size
// they are drawn at. Texts are rendered white and tinted when drawn, so one texture serves a
// text in every colour.
#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <vector>

#include "backends/sdl/texture_cache.h"
#include "platform/render/text.h"

namespace gu::desktop {

class TextCache {
 public:
  // Throws DesktopError when the font cannot be read.
  TextCache(SDL_Renderer* renderer, const std::string& fontPath);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // `text` at a font size of `pixelSize` output pixels, wrapped at `wrapEm` font sizes (0: only
  // at line breaks), lines aligned as `align`. The raster's `size` is the font size it was
  // rendered at. Null for a text that cannot be rendered.
  const Raster* get(const std::string& text, float pixelSize, float wrapEm, TextAlign align);

  void endFrame();
  void afterPresent() { cache_.afterPresent(); }
  void trimAfterNextFrame();
  const TextureCache& cache() const { return cache_; }

 private:
  TTF_Font* font(int size);
  std::vector<unsigned char> fontData_;
  // One face for every size, set to the size of the text being rendered: a face per size kept
  // the font's tables and its shaping data once for each (tens of kilobytes a size, and a
  // scene's animated texts pass through a dozen sizes).
  TTF_Font* font_ = nullptr;
  int fontSize_ = 0;
  TextureCache cache_;
  std::string key_;  // reused for lookups
};

}  // namespace gu::desktop
