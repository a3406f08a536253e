#pragma once
// The engine's sound output while the sound device is still opening (it opens on a worker, so
// the first frame does not wait for it): what should be playing is kept, and handed to the
// device once it is open. Without a device, everything is dropped.
#include <map>

#include "platform/audio/audio.h"

namespace gu::desktop {

class AudioLatch : public AudioOut {
 public:
  void play(int id, const Pcm& pcm, bool loop, float volume) override;
  void stop(int id) override;
  void pause(int id) override;
  void resume(int id) override;
  void stopAll() override;

  // The device is open (`out`), or there is none (null): from now on commands go straight on.
  void attach(AudioOut* out);
  bool attached() const { return attached_; }

 private:
  struct Pending {
    const Pcm* pcm;  // the engine's sound bank keeps its clips in place
    bool loop;
    float volume;
    bool paused;
  };
  std::map<int, Pending> pending_;
  AudioOut* out_ = nullptr;
  bool attached_ = false;
};

}  // namespace gu::desktop
