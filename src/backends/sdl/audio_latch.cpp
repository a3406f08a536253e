/*
 * Passes sounds to the device, or holds them in pending_ until the device is attached and their
 * samples or plan exist. playClip() queues a job, the worker carries it out through the sound
 * bank, and a later flush() finds the result and starts the sound. lock_ guards only the job queue
 * and the busy_ and quit_ flags; pending_, out_ and attached_ have no lock, so the methods that
 * use them must share one thread.
 */
#include "backends/sdl/audio_latch.h"

#include "platform/audio/synth.h"

namespace gu::desktop {

AudioLatch::~AudioLatch() {
  {
    std::lock_guard<std::mutex> lock(lock_);
    quit_ = true;
    queue_.clear();
  }
  // The lock is released before the join, because the worker needs it to finish its current clip
  // and see quit_.
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void AudioLatch::work() {
  std::unique_lock<std::mutex> lock(lock_);
  while (true) {
    wake_.wait(lock, [&] { return quit_ || !queue_.empty(); });
    if (quit_) return;
    Job job = queue_.front();
    queue_.pop_front();
    // Tells finishRendering() that a job already off the queue is still running; the lock is
    // dropped meanwhile so that queue() need not wait for a render.
    busy_ = true;
    lock.unlock();
    try {
      if (job.plan)
        job.sounds->plan(job.clip);
      else
        job.sounds->get(job.clip);
    } catch (...) {
      // A recipe the loader accepted renders; should one fail, its play asks again and throws.
    }
    lock.lock();
    busy_ = false;
    if (queue_.empty()) idle_.notify_all();
  }
}

void AudioLatch::prepare(SoundBank& sounds, const std::string& clip) {
  queue(sounds, clip, streams(sounds, clip));
}

void AudioLatch::queue(SoundBank& sounds, const std::string& clip, bool plan) {
  if (attached_ && !out_) return;  // silent: nothing is ever rendered
  if (plan ? sounds.planned(clip) : sounds.rendered(clip)) return;
  {
    std::lock_guard<std::mutex> lock(lock_);
    if (!worker_.joinable()) worker_ = std::thread(&AudioLatch::work, this);
    queue_.push_back({&sounds, clip, plan});
  }
  wake_.notify_one();
}

void AudioLatch::finishRendering() {
  std::unique_lock<std::mutex> lock(lock_);
  idle_.wait(lock, [&] { return queue_.empty() && !busy_; });
}

void AudioLatch::cancelRendering() {
  {
    std::lock_guard<std::mutex> lock(lock_);
    queue_.clear();
  }
  finishRendering();
  // Waiting sounds point into the sound bank, so they must go along with the jobs.
  pending_.clear();
}

bool AudioLatch::holds(const Pcm& pcm) const {
  for (const auto& [id, p] : pending_)
    if (p.pcm == &pcm) return true;
  return false;
}

// Asking planned() or rendered() first matters: calling plan() or get() too early would do the
// work on the game's thread.
bool AudioLatch::ready(Pending& p) {
  if (p.stream) {
    if (!p.plan && p.sounds->planned(p.clip)) p.plan = p.sounds->plan(p.clip);
    return p.plan && attached_;
  }
  if (!p.pcm && p.sounds && p.sounds->rendered(p.clip)) p.pcm = &p.sounds->get(p.clip);
  return p.pcm && attached_;
}

// Expects a plan or samples to be set already, by ready() or by play().
void AudioLatch::start(int id, const Pending& p) {
  if (!out_) return;
  if (!p.plan)
    out_->play(id, *p.pcm, p.loop, p.volume);
  else if (streaming_)
    streaming_->playMusic(id, p.plan, p.loop, p.volume);
  else
    out_->play(id, p.sounds->get(p.clip), p.loop, p.volume);  // an output that cannot stream
  // A sound paused while waiting is started and paused at once, so a later resume() finds it on
  // the device.
  if (p.paused) out_->pause(id);
}

void AudioLatch::play(int id, const Pcm& pcm, bool loop, float volume) {
  Pending p;
  p.pcm = &pcm;
  p.loop = loop;
  p.volume = volume;
  if (attached_) {
    start(id, p);
    return;
  }
  pending_[id] = p;
}

void AudioLatch::playClip(int id, SoundBank& sounds, const std::string& clip, bool loop,
                          float volume) {
  if (attached_ && !out_) return;
  Pending p;
  p.sounds = &sounds;
  p.clip = clip;
  p.stream = streams(sounds, clip);
  p.loop = loop;
  p.volume = volume;
  if (ready(p)) {
    start(id, p);
    return;
  }
  pending_[id] = p;
  queue(sounds, clip, p.stream);
}

void AudioLatch::stop(int id) {
  pending_.erase(id);
  if (attached_ && out_) out_->stop(id);
}

void AudioLatch::pause(int id) {
  if (auto it = pending_.find(id); it != pending_.end()) {
    it->second.paused = true;
    return;
  }
  if (attached_ && out_) out_->pause(id);
}

void AudioLatch::resume(int id) {
  if (auto it = pending_.find(id); it != pending_.end()) {
    it->second.paused = false;
    return;
  }
  if (attached_ && out_) out_->resume(id);
}

void AudioLatch::stopAll() {
  pending_.clear();
  if (attached_ && out_) out_->stopAll();
}

void AudioLatch::flush() {
  if (attached_ && !out_) pending_.clear();
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (ready(it->second)) {
      start(it->first, it->second);
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
}

void AudioLatch::attach(AudioOut* out) {
  out_ = out;
  // A null device gives a null streaming_ as well, and flush() then drops whatever waited.
  streaming_ = dynamic_cast<StreamingOut*>(out);
  attached_ = true;
  flush();
}

}  // namespace gu::desktop
