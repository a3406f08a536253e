#pragma once
// The engine's sound commands played by the page's Web Audio: every clip is handed over once
// (the synthesiser's mono samples become an audio buffer) and played by voice id.
#include <map>

#include "platform/audio/audio.h"
#include "platform/audio/synth.h"

namespace gu::web {

class WebAudioOut final : public AudioOut {
 public:
  void play(int id, const Pcm& pcm, bool loop, float volume) override;
  void stop(int id) override;
  void pause(int id) override;
  void resume(int id) override;
  void stopAll() override;

 private:
  // The engine's sound bank keeps every clip it rendered for the program's life, so a clip's
  // address names it.
  std::map<const Pcm*, int> buffers_;
};

}  // namespace gu::web
