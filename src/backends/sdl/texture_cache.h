#pragma once
// Textures made from pictures and texts, kept per key (a file, a text) at the sizes they are
// drawn at, as long as they are drawn: whatever was not drawn for ten seconds goes, and so does
// the least recently drawn once the cache outgrows its budget. A size a picture has outgrown
// (not drawn this frame or the last) goes as soon as the picture gets a new raster, and one
// another raster has replaced goes after a second. A trim keeps only what the next frame draws
// (after a scene change or when the game releases unused assets).
#include <SDL.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "backends/sdl/raster_size.h"

namespace gu::desktop {

struct Raster {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;  // texture pixels
  int size = 0;               // the size it was made for (see raster_size.h)
  long lastUsed = 0;
  // Made small for a picture off the canvas, to stand in for the first frames it is seen
  // while its own raster is made; never chosen as a size of its own.
  bool preview = false;
};

class TextureCache {
 public:
  TextureCache(SDL_Renderer* renderer, size_t budgetBytes);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The raster of `key` to draw at size `wanted`. `make(size)` returns a new surface of the key
  // at that size, or null when it cannot (then the key is not tried again until a trim).
  template <class Make>
  const Raster* get(const std::string& key, int wanted, Make&& make) {
    Entry& e = entries_[key];
    if (e.failed) return nullptr;
    SizeChoice choice = chooseSize(e.sizes(), wanted, e.hold(wanted, frame_));
    if (!choice.make) return e.use(choice.size, frame_);
    SDL_Surface* surface = make(choice.size);
    return add(e, surface, choice.size);
  }

  // As get(), but a raster that has to be made is only asked for (`request(size)`, to be put()
  // once made); meanwhile the nearest raster there is stands in, or null when there is none.
  template <class Request>
  const Raster* getOrRequest(const std::string& key, int wanted, Request&& request) {
    Entry& e = entries_[key];
    if (e.failed) return nullptr;
    SizeChoice choice = chooseSize(e.sizes(), wanted, e.hold(wanted, frame_));
    if (!choice.make) return e.use(choice.size, frame_);
    request(choice.size);
    return e.nearest(wanted, frame_);
  }
  // The nearest raster of `key` there is, to stand in for another picture: nothing is asked for.
  const Raster* nearest(const std::string& key, int wanted) {
    auto it = entries_.find(key);
    return it == entries_.end() || it->second.failed ? nullptr : it->second.nearest(wanted, frame_);
  }
  // A raster of `key` made elsewhere at `size`; null: the picture cannot be made.
  void put(const std::string& key, int size, SDL_Surface* surface, bool preview = false);
  // Keeps the raster of `key` at `size` though it is not drawn (a picture off the canvas's
  // preview, a counter's other digits), asking for it (`request(size)`) when there is none.
  template <class Request>
  void keep(const std::string& key, int size, Request&& request) {
    Entry& e = entries_[key];
    if (e.failed) return;
    if (Raster* r = e.find(size))
      r->lastUsed = frame_;
    else
      request(size);
  }
  bool failed(const std::string& key) const {
    auto it = entries_.find(key);
    return it != entries_.end() && it->second.failed;
  }

  // Whether `key` has been drawn (or tried) since it was last trimmed.
  bool known(const std::string& key) const { return entries_.count(key) != 0; }

  // Call after each drawn frame.
  void endFrame();
  // Call after each present: frees what has been dropped, a little at a time.
  void afterPresent() { destroyRetired(); }
  void trimAfterNextFrame() { trimPending_ = true; }
  void clear();

  size_t bytes() const { return bytes_; }
  long made() const { return made_; }
  size_t rasters() const;

 private:
  struct Held {
    int size;
    long first, last;
  };
  struct Entry {
    std::vector<Raster> rasters;
    std::vector<Held> held;
    bool failed = false;
    std::vector<int> sizes() const;  // previews left out
    Raster* find(int size);
    int hold(int size, long frame);
    const Raster* use(int size, long frame);
    const Raster* nearest(int size, long frame);  // the smallest not smaller, else the largest
  };
  const Raster* add(Entry& e, SDL_Surface* surface, int size, bool preview = false);
  template <class Drop>
  void dropFrom(Entry& e, Drop drop);  // the rasters of `e` that `drop`, retired
  template <class Drop>
  void dropWhere(Drop drop);
  void dropSuperseded();
  void retire(SDL_Texture* texture);  // destroyed in a later endFrame()
  void destroyRetired();

  SDL_Renderer* renderer_;
  size_t budget_;
  std::unordered_map<std::string, Entry> entries_;
  size_t bytes_ = 0;
  long frame_ = 1;
  long made_ = 0;
  bool trimPending_ = false;
  std::vector<SDL_Texture*> retired_;
};

}  // namespace gu::desktop
