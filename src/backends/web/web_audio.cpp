#include "backends/web/web_audio.h"

#include "backends/web/page.h"

namespace gu::web {

void WebAudioOut::play(int id, const Pcm& pcm, bool loop, float volume) {
  auto it = buffers_.find(&pcm);
  if (it == buffers_.end()) {
    int buffer = page::uploadSound(pcm.samples.data(), pcm.samples.size(), pcm.sampleRate,
                                   pcm.loopStart, pcm.loopEnd, pcm.isMusic);
    it = buffers_.emplace(&pcm, buffer).first;
  }
  page::soundPlay(id, it->second, loop, volume);
}

void WebAudioOut::stop(int id) {
  page::soundStop(id);
}

void WebAudioOut::pause(int id) {
  page::soundPause(id);
}

void WebAudioOut::resume(int id) {
  page::soundResume(id);
}

void WebAudioOut::stopAll() {
  page::soundStopAll();
}

}  // namespace gu::web
