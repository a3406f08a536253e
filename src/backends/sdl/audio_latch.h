#pragma once
// The engine's sound output on the desktop, in front of the device. A sound waits here while
// the device is still opening (it opens on a worker, so the first frame does not wait for it),
// and while its samples are being rendered on a worker thread: the game's thread never renders
// a sound, so a scene that starts its music does not stall its first frame. Each waiting sound
// starts once both are ready (call flush() every frame). Without a device, nothing is rendered
// and everything is dropped. Made to stream music, it has a piece planned instead of rendered
// and hands the plan to an output that plays music as it is made.
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "backends/sdl/streaming_out.h"
#include "platform/audio/audio.h"

namespace gu::desktop {

class AudioLatch : public AudioOut {
 public:
  explicit AudioLatch(bool streamMusic = false) : streamMusic_(streamMusic) {}
  ~AudioLatch() override;
  AudioLatch(const AudioLatch&) = delete;
  AudioLatch& operator=(const AudioLatch&) = delete;

  void play(int id, const Pcm& pcm, bool loop, float volume) override;
  void playClip(int id, SoundBank& sounds, const std::string& clip, bool loop,
                float volume) override;
  void stop(int id) override;
  void pause(int id) override;
  void resume(int id) override;
  void stopAll() override;

  // The device is open (`out`), or there is none (null): from now on commands go straight on.
  void attach(AudioOut* out);
  bool attached() const { return attached_; }
  // Renders (or plans) `clip` on the worker ahead of its first play (a scene about to start).
  void prepare(SoundBank& sounds, const std::string& clip);
  // Starts what waited and is ready now.
  void flush();
  // Waits for the worker to finish what it was asked.
  void finishRendering();
  // Forgets what is still to render and waits for the clip being rendered (before the sound
  // bank goes).
  void cancelRendering();
  size_t waiting() const { return pending_.size(); }
  // Whether a sound waiting here will play `pcm` (so its samples must stay).
  bool holds(const Pcm& pcm) const;

 private:
  struct Pending {
    const Pcm* pcm = nullptr;  // set once rendered; the sound bank keeps its clips in place
    std::shared_ptr<const MusicPlan> plan;  // set once planned, for music streamed
    bool stream = false;
    SoundBank* sounds = nullptr;
    std::string clip;
    bool loop = false;
    float volume = 1;
    bool paused = false;
  };
  bool ready(Pending& p);
  void queue(SoundBank& sounds, const std::string& clip, bool plan);
  void start(int id, const Pending& p);
  void work();

  bool streams(SoundBank& sounds, const std::string& clip) const {
    return streamMusic_ && sounds.music(clip);
  }

  std::map<int, Pending> pending_;
  const bool streamMusic_;
  AudioOut* out_ = nullptr;
  StreamingOut* streaming_ = nullptr;  // out_, when it plays music as it is made
  bool attached_ = false;

  // The renderer: one worker, clips in the order asked for.
  std::mutex lock_;
  std::condition_variable wake_, idle_;
  struct Job {
    SoundBank* sounds;
    std::string clip;
    bool plan;
  };
  std::deque<Job> queue_;
  bool busy_ = false, quit_ = false;
  std::thread worker_;
};

}  // namespace gu::desktop
