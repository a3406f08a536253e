#pragma once
// The engine's sound commands played by the page's Web Audio: every clip is handed over once
// (the synthesiser's mono samples become an audio buffer) and played by voice id. The page has
// one thread, so a piece of music is rendered a slice per frame (pump()) and starts once it is
// whole, a few frames after it was asked for; the frame that starts a scene renders none of it.
#include <map>
#include <string>

#include "platform/audio/audio.h"
#include "platform/audio/synth.h"

namespace gu::web {

class WebAudioOut final : public AudioOut {
 public:
  void play(int id, const Pcm& pcm, bool loop, float volume) override;
  void playClip(int id, SoundBank& sounds, const std::string& clip, bool loop,
                float volume) override;
  void stop(int id) override;
  void pause(int id) override;
  void resume(int id) override;
  void stopAll() override;

  // Renders some of the music waiting to start (about `samples` samples of notes), and starts
  // what is ready. Call once a frame.
  void pump(size_t samples);
  size_t waiting() const { return waiting_.size(); }

 private:
  struct Waiting {
    SoundBank* sounds = nullptr;
    std::string clip;
    bool loop = false;
    float volume = 1;
    bool paused = false;
  };
  std::map<int, Waiting> waiting_;  // by voice id
  // The engine's sound bank keeps every clip it rendered for the program's life, so a clip's
  // address names it.
  std::map<const Pcm*, int> buffers_;
};

}  // namespace gu::web
