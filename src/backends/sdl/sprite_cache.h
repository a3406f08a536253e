#pragma once
// Sprites as textures: SVGs rasterised (SDL2_image) at the size they are drawn at on this
// display, PNGs loaded once. Only what is drawn is rasterised.
#include <SDL.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "backends/sdl/raster_workers.h"
#include "backends/sdl/texture_cache.h"
#include "platform/assets/asset_root.h"
#include "platform/render/image_info.h"

namespace gu::desktop {

struct SpriteRequest {
  const std::string* path;
  float width, height;     // output pixels
  bool offCanvas = false;  // wholly outside the canvas: only its preview is kept
  bool flat = false;       // one colour, painted as a rectangle: never rasterised
};

// Which pictures are one rectangle of one colour over their whole box (the fade and the dims
// over the canvas): those are painted as filled rectangles, never rasterised. Each file is read
// once.
class FlatColours {
 public:
  explicit FlatColours(const AssetRoot& assets) : assets_(assets) {}
  std::optional<Color> of(const std::string& rel);

 private:
  const AssetRoot& assets_;
  std::map<std::string, std::optional<Color>> known_;
};

class SpriteCache {
 public:
  SpriteCache(SDL_Renderer* renderer, const AssetRoot& assets, int maxTextureSide);
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  // The picture `rel` to draw at `width` x `height` output pixels; null when it cannot be read
  // (said once on stderr).
  const Raster* get(const std::string& rel, float width, float height);

  // The raster of `rel` nearest `width` x `height` there is, without asking for one: what an
  // object drew before stands in for its new picture while that is made.
  const Raster* standIn(const std::string& rel, float width, float height);

  // The colour of a picture painted as a filled rectangle (see FlatColours): none is rasterised.
  std::optional<Color> flatColour(const std::string& rel) { return flat_.of(rel); }
  FlatColours& flatColours() { return flat_; }

  // Rasterises, on several threads, the SVGs among `requests` drawn for the first time (a new
  // scene's pictures), so the get() calls that follow find them ready.
  void prefetch(const std::vector<SpriteRequest>& requests);

  // From now on pictures are rasterised on worker threads, never on the caller's: get() gives
  // the nearest raster there is (null for a picture not rasterised yet, counted in missing())
  // and asks for the right one, which a later beginFrame() uploads; prefetch() only asks.
  void setAsync(bool async);
  bool async() const { return workers_ != nullptr; }
  void beginFrame();  // uploads what the workers have finished (a few milliseconds' worth)
  int missing() const { return missing_; }
  // A picture drawn wholly outside the canvas (a side room the view pans to) keeps only a
  // preview at a quarter of its size, made on a worker, which stands in for its first frames on the
  // canvas while its own raster is made. Without workers, nothing is kept for it.
  void keepPreview(const std::string& rel, float width, float height);
  // A counter's digit (a picture named by one digit, "sprites/digits/7.svg") keeps the other
  // digits of its folder at the size it is drawn at, made on the workers when it first shows,
  // so the counter's next digit is ready when it turns (rather than standing in for a frame).
  void keepDigits(const std::string& rel, float width, float height);
  bool pending() const { return !pending_.empty(); }
  void finishPending();  // waits for the workers and uploads everything they made

  void endFrame();
  void afterPresent() { cache_.afterPresent(); }
  void trimAfterNextFrame() { cache_.trimAfterNextFrame(); }
  const TextureCache& cache() const { return cache_; }
  long rasterised() const { return rasterised_; }  // SVGs rasterised, prefetched ones included

  // Rasterises an SVG (or loads another image) at `size` pixels on its larger side; 0 keeps
  // its own size.
  static SDL_Surface* load(const std::string& path, Vec2 natural, int size, std::string& error);

  // Rasterises the SVGs among `requests`, on several threads, before there is a renderer (the
  // first frame's pictures while the window opens); adopt() puts them in a cache.
  static std::vector<RasterWorkers::Done> rasteriseAhead(const std::vector<SpriteRequest>& requests,
                                                         const AssetRoot& assets, int maxSide);
  // Uploads pictures made ahead; those of another size than the frames draw are dropped later
  // like any raster outgrown.
  void adopt(std::vector<RasterWorkers::Done>&& pictures);

 private:
  static int wantedSize(bool svg, Vec2 natural, float width, float height, int maxSide);
  static int previewSize(Vec2 natural, float width, float height, int maxSide);
  // The SVGs of `requests` not yet known to the cache, once each at its first size, largest
  // first (so the slowest is not left to run alone at the end).
  static std::vector<RasterWorkers::Job> newPictures(const std::vector<SpriteRequest>& requests,
                                                     const AssetRoot& assets, ImageInfo& info,
                                                     int maxSide, const TextureCache* cache);
  static std::vector<RasterWorkers::Done> rasteriseAll(const std::vector<RasterWorkers::Job>& jobs,
                                                       unsigned maxThreads);
  SDL_Surface* make(const std::string& rel, Vec2 natural, int size);
  void request(const std::string& rel, Vec2 natural, int size, bool preview = false);
  void report(const std::string& rel, const std::string& error);
  void upload(double budgetMs);

  const AssetRoot& assets_;
  ImageInfo info_;
  int maxSide_;
  TextureCache cache_;
  std::set<std::string> reported_;
  std::map<std::pair<std::string, int>, SDL_Surface*> prefetched_;
  FlatColours flat_;
  std::map<std::string, std::vector<std::string>> digits_;  // a digit's other nine; empty: none
  long rasterised_ = 0;
  std::unique_ptr<RasterWorkers> workers_;
  std::set<std::pair<std::string, int>> pending_;  // asked for, not uploaded yet
  std::vector<RasterWorkers::Done> finished_;      // made, waiting for their upload
  int missing_ = 0;
};

}  // namespace gu::desktop
