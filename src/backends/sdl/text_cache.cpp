/*
 * Draws strings into white surfaces with one SDL_ttf face and leaves their textures to a
 * TextureCache. A lookup builds a key from text, wrap width and alignment; only when the cache
 * wants a new raster does its callback resize the shared face and render. SDL_ttf runs from
 * constructor to destructor.
 */
#include "backends/sdl/text_cache.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "backends/sdl/desktop_error.h"
#include "backends/sdl/frame_work.h"

namespace gu::desktop {

namespace {

constexpr size_t kBudgetBytes = size_t(16) << 20;
constexpr int kMaxFontSize = 1024;
constexpr int kFirstFontSize = 32;

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, const std::string& fontPath)
    : cache_(renderer, kBudgetBytes) {
  std::ifstream in(fontPath, std::ios::binary);
  if (in) fontData_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (fontData_.empty())
    throw DesktopError("no font at " + fontPath +
                       " (the build makes it: cmake --build BUILD --target goingup_font)");
  if (TTF_Init() != 0) throw DesktopError(std::string("cannot start SDL_ttf: ") + TTF_GetError());
  // Reads fontData_ in place, without copying, so those bytes must stay unchanged until the face
  // is closed.
  SDL_RWops* rw = SDL_RWFromConstMem(fontData_.data(), int(fontData_.size()));
  font_ = rw ? TTF_OpenFontRW(rw, 1, kFirstFontSize) : nullptr;
  if (!font_) {
    // Copied before TTF_Quit(), which could disturb the error text.
    std::string why = TTF_GetError();
    TTF_Quit();
    throw DesktopError(fontPath + ": not a font SDL_ttf can read: " + why);
  }
  TTF_SetFontHinting(font_, TTF_HINTING_LIGHT);
  fontSize_ = kFirstFontSize;
}

TextCache::~TextCache() {
  cache_.clear();
  TTF_CloseFont(font_);
  TTF_Quit();
}

TTF_Font* TextCache::font(int size) {
  if (size != fontSize_) {
    if (TTF_SetFontSize(font_, size) != 0) {
      fontSize_ = 0;  // whatever size the face was left at, set it again next time
      return nullptr;
    }
    fontSize_ = size;
  }
  return font_;
}

const Raster* TextCache::get(const std::string& text, float pixelSize, float wrapEm,
                             TextAlign align) {
  // Written as a negated test so that a NaN size is refused too.
  if (text.empty() || !(pixelSize >= 1)) return nullptr;
  int wanted = std::min(int(std::lround(pixelSize)), kMaxFontSize);
  key_.assign(text);
  key_.push_back('\x1f');
  char extra[32];
  // %a writes the width exactly, so two nearly equal widths never share a key.
  std::snprintf(extra, sizeof extra, "%a/%d", double(wrapEm), int(align));
  key_.append(extra);
  return cache_.get(key_, wanted, [&](int size) -> SDL_Surface* {
    FrameWork::Piece piece(FrameWork::Kind::Text, nullptr, size);
    TTF_Font* f = font(size);
    if (!f) return nullptr;
    TTF_SetFontWrappedAlign(f, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                               : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                           : TTF_WRAPPED_ALIGN_CENTER);
    // Measured from the size being rendered, which the cache may choose differently from `wanted`:
    // 10 ems at size 32 wrap at 320 pixels. At least 1, since 0 means breaking only at newlines.
    Uint32 wrap = wrapEm > 0 ? Uint32(std::max(1L, std::lround(wrapEm * float(size)))) : 0;
    return TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255}, wrap);
  });
}

void TextCache::endFrame() {
  cache_.endFrame();
}

void TextCache::trimAfterNextFrame() {
  cache_.trimAfterNextFrame();
}

}  // namespace gu::desktop
