/*
 * Passes jobs through a queue to threads that load each picture and put the result in a list the
 * owner empties with take(). One mutex guards the queue, the results, the running count and the
 * quit flag. With several threads, results arrive in the order they finish, not the order
 * submitted.
 */
#include "backends/sdl/raster_workers.h"

#include "backends/sdl/sprite_cache.h"

namespace gu::desktop {

RasterWorkers::RasterWorkers(unsigned threads) {
  for (unsigned i = 0; i < std::max(threads, 1u); ++i)
    threads_.emplace_back(&RasterWorkers::work, this);
}

RasterWorkers::~RasterWorkers() {
  {
    std::lock_guard<std::mutex> lock(lock_);
    quit_ = true;
    // Jobs not yet started are dropped; a load under way finishes and is joined below, before its
    // surface is freed.
    queue_.clear();
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
  for (Done& d : done_) SDL_FreeSurface(d.surface);
}

void RasterWorkers::work() {
  std::unique_lock<std::mutex> lock(lock_);
  while (true) {
    wake_.wait(lock, [&] { return quit_ || !queue_.empty(); });
    if (quit_) return;
    Job job = std::move(queue_.front());
    queue_.pop_front();
    // Counted before unlocking: the job has left the queue, and without the count waitIdle would
    // return while it is still loading.
    ++running_;
    lock.unlock();
    Done d{job.key, job.size, nullptr, "", job.preview};
    d.surface = SpriteCache::load(job.file, job.natural, job.size, d.error);
    lock.lock();
    --running_;
    done_.push_back(std::move(d));
    if (queue_.empty() && running_ == 0) finished_.notify_all();
  }
}

void RasterWorkers::submit(Job job) {
  {
    std::lock_guard<std::mutex> lock(lock_);
    queue_.push_back(std::move(job));
  }
  wake_.notify_one();
}

std::vector<RasterWorkers::Done> RasterWorkers::take() {
  std::lock_guard<std::mutex> lock(lock_);
  std::vector<Done> out;
  out.swap(done_);
  return out;
}

void RasterWorkers::waitIdle() {
  std::unique_lock<std::mutex> lock(lock_);
  finished_.wait(lock, [&] { return queue_.empty() && running_ == 0; });
}

bool RasterWorkers::idle() {
  std::lock_guard<std::mutex> lock(lock_);
  return queue_.empty() && running_ == 0;
}

}  // namespace gu::desktop
