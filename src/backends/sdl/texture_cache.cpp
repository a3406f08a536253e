#include "backends/sdl/texture_cache.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "backends/sdl/frame_work.h"

namespace gu::desktop {

namespace {

constexpr long kIdleFrames = 600;  // ten seconds at 60 frames a second
// A size another raster of the same picture has replaced goes after a second unused: long
// enough for a picture that swings between two sizes (a bobbing walk) to keep both.
constexpr long kSupersededFrames = 60;
constexpr double kRetireMsPerFrame = 2;

size_t bytesOf(const Raster& r) {
  return size_t(r.width) * size_t(r.height) * 4;
}

// Rows uploaded at a time: a band of a window-wide picture is about 64 KB.
constexpr int kBandBytes = 64 * 1024;

// Gives the pages wholly inside [from, to) back to the system; returns where the next range
// should start. The caller frees the block they are in soon after, and nothing reads them
// meanwhile.
const Uint8* release(const Uint8* from, const Uint8* to) {
#ifdef __linux__
  static const size_t page = size_t(sysconf(_SC_PAGESIZE));
  const Uint8* start = from + (page - reinterpret_cast<uintptr_t>(from) % page) % page;
  const Uint8* end = to - reinterpret_cast<uintptr_t>(to) % page;
  if (end <= start) return from;
  madvise(const_cast<Uint8*>(start), size_t(end - start), MADV_DONTNEED);
  return end;
#else
  (void)to;
  return from;
#endif
}

// The surface as a texture, which takes the surface: uploaded a band of rows at a time, each
// band's pages of the surface going back to the system once uploaded. Made whole and then
// freed, a picture was held twice over while it was uploaded: a window-sized one, 1.4 MB more
// at that moment.
SDL_Texture* uploadAndFree(SDL_Renderer* renderer, SDL_Surface* surface) {
  SDL_Texture* texture = nullptr;
  if (!SDL_MUSTLOCK(surface) && surface->format->BytesPerPixel == 4)
    texture = SDL_CreateTexture(renderer, surface->format->format, SDL_TEXTUREACCESS_STATIC,
                                surface->w, surface->h);
  if (!texture) {
    texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    return texture;
  }
  const Uint8* pixels = static_cast<const Uint8*>(surface->pixels);
  const Uint8* kept = pixels;  // what is not given back yet
  int band = std::max(1, kBandBytes / surface->pitch);
  for (int y = 0; y < surface->h; y += band) {
    SDL_Rect rows{0, y, surface->w, std::min(band, surface->h - y)};
    const Uint8* first = pixels + size_t(y) * size_t(surface->pitch);
    if (SDL_UpdateTexture(texture, &rows, first, surface->pitch) != 0) {
      SDL_DestroyTexture(texture);
      SDL_FreeSurface(surface);
      return nullptr;
    }
    kept = release(kept, first + size_t(rows.h) * size_t(surface->pitch));
  }
  SDL_FreeSurface(surface);
  return texture;
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, size_t budgetBytes)
    : renderer_(renderer), budget_(budgetBytes) {}

TextureCache::~TextureCache() {
  clear();
}

void TextureCache::clear() {
  for (auto& [key, e] : entries_)
    for (Raster& r : e.rasters) SDL_DestroyTexture(r.texture);
  for (SDL_Texture* t : retired_) SDL_DestroyTexture(t);
  retired_.clear();
  entries_.clear();
  bytes_ = 0;
}

size_t TextureCache::rasters() const {
  size_t n = 0;
  for (auto& [key, e] : entries_) n += e.rasters.size();
  return n;
}

std::vector<int> TextureCache::Entry::sizes() const {
  std::vector<int> out;
  out.reserve(rasters.size());
  for (const Raster& r : rasters)
    if (!r.preview) out.push_back(r.size);
  return out;
}

int TextureCache::Entry::hold(int size, long frame) {
  for (Held& h : held) {
    if (h.size != size) continue;
    if (h.last < frame - 1) h.first = frame;
    h.last = frame;
    return int(frame - h.first);
  }
  held.push_back({size, frame, frame});
  return 0;
}

Raster* TextureCache::Entry::find(int size) {
  for (Raster& r : rasters)
    if (r.size == size) return &r;
  return nullptr;
}

const Raster* TextureCache::Entry::use(int size, long frame) {
  Raster* r = find(size);
  if (r) {
    r->lastUsed = frame;
    r->preview = false;  // drawn at its own size: a raster like any other now
  }
  return r;
}

const Raster* TextureCache::Entry::nearest(int size, long frame) {
  Raster* best = nullptr;
  for (Raster& r : rasters) {
    bool better =
        !best || (best->size < size ? r.size > best->size : r.size >= size && r.size < best->size);
    if (better) best = &r;
  }
  if (best) best->lastUsed = frame;
  return best;
}

void TextureCache::put(const std::string& key, int size, SDL_Surface* surface, bool preview) {
  Entry& e = entries_[key];
  if (e.find(size)) {
    SDL_FreeSurface(surface);
    return;
  }
  add(e, surface, size, preview);
}

const Raster* TextureCache::add(Entry& e, SDL_Surface* surface, int size, bool preview) {
  if (!surface) {
    e.failed = true;
    return nullptr;
  }
  int w = surface->w, h = surface->h;
  SDL_Texture* texture = uploadAndFree(renderer_, surface);
  if (!texture) {
    e.failed = true;
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  ++made_;
  // The sizes this picture has outgrown (drawn neither this frame nor the last) go now rather
  // than after ten idle seconds: a sprite that grows leaves a trail of them.
  dropFrom(e, [&](const Raster& r) { return r.lastUsed < frame_ - 1; });
  e.rasters.push_back({texture, w, h, size, frame_, preview});
  bytes_ += bytesOf(e.rasters.back());
  return &e.rasters.back();
}

template <class Drop>
void TextureCache::dropFrom(Entry& e, Drop drop) {
  for (auto r = e.rasters.begin(); r != e.rasters.end();) {
    if (drop(*r)) {
      bytes_ -= bytesOf(*r);
      retire(r->texture);
      r = e.rasters.erase(r);
    } else {
      ++r;
    }
  }
}

template <class Drop>
void TextureCache::dropWhere(Drop drop) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    dropFrom(it->second, drop);
    auto& rasters = it->second.rasters;
    auto& held = it->second.held;
    long now = frame_;
    held.erase(
        std::remove_if(held.begin(), held.end(), [&](const Held& h) { return h.last < now - 1; }),
        held.end());
    if (rasters.empty() && held.empty() && !it->second.failed)
      it = entries_.erase(it);
    else
      ++it;
  }
}

void TextureCache::dropSuperseded() {
  // A raster that stood in while a new size was made (or one the picture has grown out of)
  // goes once the picture is drawn from another raster and this one has not been drawn for a
  // second; waiting for it to idle for ten seconds let a walker growing closer keep a trail.
  long now = frame_;
  for (auto& [key, e] : entries_) {
    if (e.rasters.size() < 2) continue;
    bool drawnNow = std::any_of(e.rasters.begin(), e.rasters.end(),
                                [&](const Raster& r) { return r.lastUsed == now; });
    if (drawnNow)
      dropFrom(e, [&](const Raster& r) { return r.lastUsed < now - kSupersededFrames; });
  }
}

void TextureCache::retire(SDL_Texture* texture) {
  retired_.push_back(texture);
}

void TextureCache::destroyRetired() {
  // Freeing a texture makes the renderer carry out what it has queued first; right after a
  // present there is nothing queued. A software GL can still take milliseconds for one, so a
  // scene's worth of them goes over a few frames, oldest first.
  auto start = std::chrono::steady_clock::now();
  size_t n = 0;
  for (; n < retired_.size(); ++n) {
    double spent =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (n > 0 && spent >= kRetireMsPerFrame) break;
    FrameWork::Piece piece(FrameWork::Kind::Free);
    SDL_DestroyTexture(retired_[n]);
  }
  retired_.erase(retired_.begin(), retired_.begin() + long(n));
}

void TextureCache::endFrame() {
  long now = frame_;
  if (trimPending_) {
    trimPending_ = false;
    dropWhere([&](const Raster& r) { return r.lastUsed < now; });
    // A file that could not be read may have been fixed since: try it again.
    for (auto it = entries_.begin(); it != entries_.end();)
      it = it->second.failed ? entries_.erase(it) : std::next(it);
  } else {
    dropWhere([&](const Raster& r) { return r.lastUsed < now - kIdleFrames; });
    dropSuperseded();
  }
  if (bytes_ > budget_) {
    // Drop the least recently drawn until the cache fits; what this frame drew stays.
    std::vector<std::pair<long, size_t>> idle;
    for (auto& [key, e] : entries_)
      for (const Raster& r : e.rasters)
        if (r.lastUsed < now) idle.push_back({r.lastUsed, bytesOf(r)});
    std::sort(idle.begin(), idle.end());
    size_t over = bytes_ - budget_, freed = 0;
    long cutoff = -1;
    for (auto& [age, size] : idle) {
      if (freed >= over) break;
      cutoff = age;
      freed += size;
    }
    dropWhere([&](const Raster& r) { return r.lastUsed <= cutoff; });
  }
  ++frame_;
}

}  // namespace gu::desktop
