#include "backends/sdl/sprite_cache.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <thread>

#include "backends/sdl/frame_work.h"
#include "backends/sdl/quiet_stderr.h"
#include "platform/render/flat_colour.h"

namespace gu::desktop {

namespace {

constexpr size_t kBudgetBytes = size_t(64) << 20;
constexpr double kUploadMsPerFrame = 3;
// Pictures made at once while the game waits for them (no workers) use up to this many threads.
constexpr unsigned kMostThreads = 8;

bool isSvg(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return ext == ".svg";
}

}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer, const AssetRoot& assets, int maxTextureSide)
    : assets_(assets),
      info_(assets),
      maxSide_(maxTextureSide),
      cache_(renderer, kBudgetBytes),
      flat_(assets) {}

SpriteCache::~SpriteCache() {
  for (auto& [key, surface] : prefetched_) SDL_FreeSurface(surface);
  for (RasterWorkers::Done& d : finished_) SDL_FreeSurface(d.surface);
}

SDL_Surface* SpriteCache::load(const std::string& path, Vec2 natural, int size,
                               std::string& error) {
  SDL_RWops* in = SDL_RWFromFile(path.c_str(), "rb");
  if (!in) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_Surface* surface = nullptr;
  if (isSvg(path)) {
    int w = size, h = size;
    float side = std::max(natural.x, natural.y);
    if (size > 0 && side > 0) {
      w = std::max(1, int(std::lround(natural.x * size / side)));
      h = std::max(1, int(std::lround(natural.y * size / side)));
    }
    surface = IMG_LoadSizedSVG_RW(in, size > 0 ? w : 0, size > 0 ? h : 0);
    // SDL_image rounds the size up after a float scale (200 x 0.6f gives 121): that last row or
    // column is empty, and keeping it would draw the picture a pixel too small.
    if (surface && size > 0 && surface->w - w <= 1 && surface->h - h <= 1 &&
        (surface->w != w || surface->h != h)) {
      SDL_Surface* exact = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, surface->format->format);
      if (exact) {
        SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
        SDL_Rect area{0, 0, w, h};
        SDL_BlitSurface(surface, &area, exact, nullptr);
        SDL_FreeSurface(surface);
        surface = exact;
      }
    }
  } else {
    surface = IMG_Load_RW(in, 0);
  }
  SDL_RWclose(in);
  if (!surface) error = IMG_GetError();
  return surface;
}

int SpriteCache::wantedSize(bool svg, Vec2 natural, float width, float height, int maxSide) {
  if (!svg) return 0;  // other images are loaded once, at their own size
  float side = std::max(width, height);
  if (natural.x > 0 && natural.y > 0) {
    float scale = std::max(width / natural.x, height / natural.y);
    side = scale * std::max(natural.x, natural.y);
  }
  return std::clamp(int(std::ceil(side - 0.01f)), 1, maxSide);
}

int SpriteCache::previewSize(Vec2 natural, float width, float height, int maxSide) {
  // In steps, so a picture changing size off the canvas does not ask for one every frame.
  return std::min(sizeStep(wantedSize(true, natural, width / 4, height / 4, maxSide)), maxSide);
}

SDL_Surface* SpriteCache::make(const std::string& rel, Vec2 natural, int size) {
  auto ready = prefetched_.find({rel, size});
  if (ready != prefetched_.end()) {
    SDL_Surface* s = ready->second;
    prefetched_.erase(ready);
    if (s) return s;
  }
  std::string error;
  if (size > 0) ++rasterised_;
  SDL_Surface* s = load(assets_.diskPath(rel), natural, size, error);
  if (!s) report(rel, error);
  return s;
}

void SpriteCache::report(const std::string& rel, const std::string& error) {
  if (reported_.insert(rel).second)
    say("goingup: cannot draw " + assets_.shownName(rel) + ": " + error);
}

void SpriteCache::setAsync(bool async) {
  if (async == this->async()) return;
  if (async) {
    // Leave cores to the renderer's own threads (a software GL rasterises on several).
    unsigned threads = std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u);
    workers_ = std::make_unique<RasterWorkers>(threads);
  } else {
    finishPending();
    workers_.reset();
  }
}

void SpriteCache::request(const std::string& rel, Vec2 natural, int size, bool preview) {
  if (!pending_.insert({rel, size}).second) return;
  if (size > 0) ++rasterised_;
  workers_->submit({rel, assets_.diskPath(rel), natural, size, preview});
}

void SpriteCache::upload(double budgetMs) {
  for (RasterWorkers::Done& d : workers_->take()) finished_.push_back(std::move(d));
  // Uploading is the renderer's work on this thread (a software GL converts every pixel), so a
  // scene's worth of pictures is spread over a few frames; the frame is not shown meanwhile.
  auto start = std::chrono::steady_clock::now();
  size_t n = 0;
  for (; n < finished_.size(); ++n) {
    double spent =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (n > 0 && spent >= budgetMs) break;
    RasterWorkers::Done& d = finished_[n];
    pending_.erase({d.key, d.size});
    if (!d.surface) report(d.key, d.error);
    FrameWork::Piece piece(FrameWork::Kind::Upload, &d.key, d.size);
    cache_.put(d.key, d.size, d.surface, d.preview);
  }
  finished_.erase(finished_.begin(), finished_.begin() + long(n));
}

void SpriteCache::beginFrame() {
  missing_ = 0;
  if (workers_) upload(kUploadMsPerFrame);
}

void SpriteCache::finishPending() {
  if (!workers_) return;
  workers_->waitIdle();
  upload(std::numeric_limits<double>::infinity());
}

const Raster* SpriteCache::get(const std::string& rel, float width, float height) {
  if (!(width >= 0.5f && height >= 0.5f)) return nullptr;
  bool svg = isSvg(rel);
  Vec2 natural = info_.size(rel);
  int wanted = wantedSize(svg, natural, width, height, maxSide_);
  if (workers_) {
    const Raster* r =
        cache_.getOrRequest(rel, wanted, [&](int size) { request(rel, natural, svg ? size : 0); });
    if (!r && !cache_.failed(rel)) ++missing_;
    return r;
  }
  return cache_.get(rel, wanted, [&](int size) { return make(rel, natural, svg ? size : 0); });
}

const Raster* SpriteCache::standIn(const std::string& rel, float width, float height) {
  if (!(width >= 0.5f && height >= 0.5f)) return nullptr;
  bool svg = isSvg(rel);
  return cache_.nearest(rel, wantedSize(svg, info_.size(rel), width, height, maxSide_));
}

std::optional<Color> FlatColours::of(const std::string& rel) {
  auto known = known_.find(rel);
  if (known != known_.end()) return known->second;
  std::optional<Color> colour;
  if (isSvg(rel)) {
    std::ifstream in(assets_.diskPath(rel), std::ios::binary);
    std::string text(4097, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    text.resize(size_t(in.gcount()));
    colour = gu::flatColour(text);
  }
  return known_[rel] = colour;
}

void SpriteCache::keepPreview(const std::string& rel, float width, float height) {
  if (!workers_ || !(width >= 0.5f && height >= 0.5f) || !isSvg(rel)) return;
  Vec2 natural = info_.size(rel);
  cache_.keep(rel, previewSize(natural, width, height, maxSide_),
              [&](int size) { request(rel, natural, size, true); });
}

void SpriteCache::keepDigits(const std::string& rel, float width, float height) {
  if (!workers_ || !(width >= 0.5f && height >= 0.5f)) return;
  auto known = digits_.find(rel);
  if (known == digits_.end()) {
    std::vector<std::string> others;
    size_t name = rel.rfind('/') + 1;  // 0 without a folder
    if (rel.size() == name + 5 && std::isdigit(static_cast<unsigned char>(rel[name])) &&
        rel.compare(name + 1, 4, ".svg") == 0)
      for (char d = '0'; d <= '9'; ++d) {
        std::string other = rel.substr(0, name) + d + ".svg";
        if (d != rel[name] && assets_.exists(other)) others.push_back(other);
      }
    known = digits_.emplace(rel, std::move(others)).first;
  }
  if (known->second.empty()) return;
  // Only once the digit holds still at its exact size, and only at that size: a counter that
  // grows or pulses leaves no trail of sizes for the other nine.
  int size = wantedSize(true, info_.size(rel), width, height, maxSide_);
  const Raster* drawn = cache_.nearest(rel, size);
  if (!drawn || drawn->size != size) return;
  for (const std::string& other : known->second) {
    Vec2 natural = info_.size(other);
    cache_.keep(other, wantedSize(true, natural, width, height, maxSide_),
                [&](int at) { request(other, natural, at); });
  }
}

std::vector<RasterWorkers::Job> SpriteCache::newPictures(const std::vector<SpriteRequest>& requests,
                                                         const AssetRoot& assets, ImageInfo& info,
                                                         int maxSide, const TextureCache* cache) {
  std::vector<RasterWorkers::Job> jobs;
  // The pictures on the canvas first, so one drawn both on and off it is made at its size.
  for (bool offCanvas : {false, true})
    for (const SpriteRequest& r : requests) {
      if (r.offCanvas != offCanvas || r.flat) continue;
      if (!(r.width >= 0.5f && r.height >= 0.5f) || !isSvg(*r.path)) continue;
      if (cache && cache->known(*r.path)) continue;
      // The first request of a picture is the one get() rasterises exactly.
      bool queued = false;
      for (const RasterWorkers::Job& j : jobs) queued = queued || j.key == *r.path;
      if (queued) continue;
      Vec2 natural = info.size(*r.path);
      int size = offCanvas ? previewSize(natural, r.width, r.height, maxSide)
                           : wantedSize(true, natural, r.width, r.height, maxSide);
      jobs.push_back({*r.path, assets.diskPath(*r.path), natural, size, offCanvas});
    }
  std::sort(jobs.begin(), jobs.end(), [](const RasterWorkers::Job& a, const RasterWorkers::Job& b) {
    return a.size > b.size;
  });
  return jobs;
}

std::vector<RasterWorkers::Done> SpriteCache::rasteriseAll(
    const std::vector<RasterWorkers::Job>& jobs, unsigned maxThreads) {
  std::vector<RasterWorkers::Done> done(jobs.size());
  unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, maxThreads);
  threads = std::min(threads, unsigned(jobs.size()));
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i; (i = next.fetch_add(1)) < jobs.size();) {
      done[i].key = jobs[i].key;
      done[i].size = jobs[i].size;
      done[i].preview = jobs[i].preview;
      done[i].surface = load(jobs[i].file, jobs[i].natural, jobs[i].size, done[i].error);
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  return done;
}

std::vector<RasterWorkers::Done> SpriteCache::rasteriseAhead(
    const std::vector<SpriteRequest>& requests, const AssetRoot& assets, int maxSide) {
  // The main thread is loading the GL driver meanwhile. More threads than this slowed it down
  // (the two malloc arenas and the address space are shared) by more than they sped the
  // pictures up: 8 threads put the first frame 14 ms later than 3, whose pictures were also
  // ready sooner.
  constexpr unsigned kAheadThreads = 3;
  ImageInfo info(assets);
  return rasteriseAll(newPictures(requests, assets, info, maxSide, nullptr), kAheadThreads);
}

void SpriteCache::adopt(std::vector<RasterWorkers::Done>&& pictures) {
  for (RasterWorkers::Done& d : pictures) {
    if (d.surface) {
      ++rasterised_;
      cache_.put(d.key, d.size, d.surface, d.preview);
    }
    d.surface = nullptr;  // a picture that failed is tried again, and said, when first drawn
  }
  pictures.clear();
}

void SpriteCache::prefetch(const std::vector<SpriteRequest>& requests) {
  std::vector<RasterWorkers::Job> jobs = newPictures(requests, assets_, info_, maxSide_, &cache_);
  if (workers_) {
    for (const RasterWorkers::Job& j : jobs) request(j.key, j.natural, j.size);
    return;
  }
  // Without workers a picture off the canvas is made once it is on it.
  jobs.erase(std::remove_if(jobs.begin(), jobs.end(),
                            [](const RasterWorkers::Job& j) { return j.preview; }),
             jobs.end());
  if (jobs.size() < 2) return;
  rasterised_ += long(jobs.size());
  for (RasterWorkers::Done& d : rasteriseAll(jobs, kMostThreads)) {
    auto& slot = prefetched_[{d.key, d.size}];
    if (slot) SDL_FreeSurface(slot);
    slot = d.surface;
  }
}

void SpriteCache::endFrame() {
  for (auto& [key, surface] : prefetched_) SDL_FreeSurface(surface);
  prefetched_.clear();
  cache_.endFrame();
}

}  // namespace gu::desktop
