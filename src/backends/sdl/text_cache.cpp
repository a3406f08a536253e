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
constexpr size_t kMaxFonts = 12;
constexpr int kMaxFontSize = 1024;

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, const std::string& fontPath)
    : cache_(renderer, kBudgetBytes) {
  std::ifstream in(fontPath, std::ios::binary);
  if (in) fontData_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (fontData_.empty())
    throw DesktopError("no font at " + fontPath +
                       " (the build makes it: cmake --build BUILD --target goingup_font)");
  if (TTF_Init() != 0) throw DesktopError(std::string("cannot start SDL_ttf: ") + TTF_GetError());
  if (!font(32)) {
    std::string why = TTF_GetError();
    TTF_Quit();
    throw DesktopError(fontPath + ": not a font SDL_ttf can read: " + why);
  }
}

TextCache::~TextCache() {
  cache_.clear();
  for (auto& [size, f] : fonts_) TTF_CloseFont(f);
  TTF_Quit();
}

TTF_Font* TextCache::font(int size) {
  auto it = fonts_.find(size);
  if (it != fonts_.end()) return it->second;
  if (fonts_.size() >= kMaxFonts) {
    for (auto& [s, f] : fonts_) TTF_CloseFont(f);
    fonts_.clear();
  }
  SDL_RWops* rw = SDL_RWFromConstMem(fontData_.data(), int(fontData_.size()));
  TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
  if (f) {
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    fonts_[size] = f;
  }
  return f;
}

const Raster* TextCache::get(const std::string& text, float pixelSize, float wrapEm,
                             TextAlign align) {
  if (text.empty() || !(pixelSize >= 1)) return nullptr;
  int wanted = std::min(int(std::lround(pixelSize)), kMaxFontSize);
  key_.assign(text);
  key_.push_back('\x1f');
  char extra[32];
  std::snprintf(extra, sizeof extra, "%a/%d", double(wrapEm), int(align));
  key_.append(extra);
  return cache_.get(key_, wanted, [&](int size) -> SDL_Surface* {
    FrameWork::Piece piece(FrameWork::Kind::Text, nullptr, size);
    TTF_Font* f = font(size);
    if (!f) return nullptr;
    TTF_SetFontWrappedAlign(f, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                               : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                           : TTF_WRAPPED_ALIGN_CENTER);
    Uint32 wrap = wrapEm > 0 ? Uint32(std::max(1L, std::lround(wrapEm * float(size)))) : 0;
    return TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255}, wrap);
  });
}

void TextCache::endFrame() {
  cache_.endFrame();
  if (trimFonts_) {
    trimFonts_ = false;
    for (auto& [size, f] : fonts_) TTF_CloseFont(f);
    fonts_.clear();
  }
}

void TextCache::trimAfterNextFrame() {
  cache_.trimAfterNextFrame();
  trimFonts_ = true;
}

}  // namespace gu::desktop
