#include "backends/sdl/audio_latch.h"

namespace gu::desktop {

void AudioLatch::play(int id, const Pcm& pcm, bool loop, float volume) {
  if (attached_) {
    if (out_) out_->play(id, pcm, loop, volume);
    return;
  }
  pending_[id] = {&pcm, loop, volume, false};
}

void AudioLatch::stop(int id) {
  if (attached_) {
    if (out_) out_->stop(id);
    return;
  }
  pending_.erase(id);
}

void AudioLatch::pause(int id) {
  if (attached_) {
    if (out_) out_->pause(id);
    return;
  }
  if (auto it = pending_.find(id); it != pending_.end()) it->second.paused = true;
}

void AudioLatch::resume(int id) {
  if (attached_) {
    if (out_) out_->resume(id);
    return;
  }
  if (auto it = pending_.find(id); it != pending_.end()) it->second.paused = false;
}

void AudioLatch::stopAll() {
  if (attached_) {
    if (out_) out_->stopAll();
    return;
  }
  pending_.clear();
}

void AudioLatch::attach(AudioOut* out) {
  out_ = out;
  attached_ = true;
  if (out_)
    for (auto& [id, p] : pending_) {
      out_->play(id, *p.pcm, p.loop, p.volume);
      if (p.paused) out_->pause(id);
    }
  pending_.clear();
}

}  // namespace gu::desktop
