#pragma once
// Worker threads that rasterise pictures, so the game's thread only uploads the finished
// surfaces. Jobs run in the order given; finished ones are taken by the owner, once per frame.
#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/math.h"

namespace gu::desktop {

class RasterWorkers {
 public:
  struct Job {
    std::string key;   // the picture's asset path
    std::string file;  // where it is on disk
    Vec2 natural;
    int size = 0;          // see SpriteCache::load
    bool preview = false;  // for a picture off the canvas (see Raster::preview)
  };
  struct Done {
    std::string key;
    int size = 0;
    SDL_Surface* surface = nullptr;  // null: it could not be read
    std::string error;
    bool preview = false;
  };

  explicit RasterWorkers(unsigned threads);
  ~RasterWorkers();  // stops, and frees what was never taken
  RasterWorkers(const RasterWorkers&) = delete;
  RasterWorkers& operator=(const RasterWorkers&) = delete;

  void submit(Job job);
  std::vector<Done> take();
  void waitIdle();  // until every job given is done
  bool idle();

 private:
  void work();

  std::mutex lock_;
  std::condition_variable wake_, finished_;
  std::deque<Job> queue_;
  std::vector<Done> done_;
  int running_ = 0;
  bool quit_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace gu::desktop
