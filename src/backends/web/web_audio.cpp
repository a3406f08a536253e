/*
 * Turns the engine's sound commands into page calls. Effects and music already rendered play at
 * once; other music is parked by voice id until pump has rendered it over several frames, then
 * goes through play. Stop, pause and resume act on both the parked entry and the page's voice, so
 * a command given while a piece is still rendering is not lost.
 */
#include "backends/web/web_audio.h"

#include "backends/web/page.h"

#include <exception>
#include <iterator>

namespace gu::web {

void WebAudioOut::play(int id, const Pcm& pcm, bool loop, float volume) {
  // Keyed by address, so replaying a clip skips the upload; the Pcm must therefore stay alive and
  // unmoved.
  auto it = buffers_.find(&pcm);
  if (it == buffers_.end()) {
    int buffer = page::uploadSound(pcm.samples.data(), pcm.samples.size(), pcm.sampleRate,
                                   pcm.loopStart, pcm.loopEnd, pcm.isMusic);
    it = buffers_.emplace(&pcm, buffer).first;
  }
  page::soundPlay(id, it->second, loop, volume);
}

void WebAudioOut::playClip(int id, SoundBank& sounds, const std::string& clip, bool loop,
                           float volume) {
  waiting_.erase(id);  // a voice plays one clip at a time
  if (sounds.rendered(clip) || !sounds.music(clip)) {
    AudioOut::playClip(id, sounds, clip, loop, volume);
    return;
  }
  // Silences whatever this voice was playing while the new piece waits.
  page::soundStop(id);
  waiting_[id] = Waiting{&sounds, clip, loop, volume, false};
}

void WebAudioOut::pump(size_t samples) {
  if (waiting_.empty()) return;
  // One piece at a time: the oldest asked for.
  Waiting& first = waiting_.begin()->second;
  SoundBank& sounds = *first.sounds;
  // Copied because the loops below erase the entry that first refers to and go on comparing
  // against the name.
  std::string clip = first.clip;
  try {
    if (!sounds.renderSome(clip, samples)) return;
  } catch (const std::exception&) {
    // A recipe that measured well and cannot be rendered plays as silence; the game said so
    // when it first read it.
    for (auto it = waiting_.begin(); it != waiting_.end();)
      it = it->second.clip == clip ? waiting_.erase(it) : std::next(it);
    return;
  }
  // Voices waiting for the same piece all start now, sharing one upload.
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    if (it->second.clip != clip) {
      ++it;
      continue;
    }
    play(it->first, sounds.get(clip), it->second.loop, it->second.volume);
    if (it->second.paused) page::soundPause(it->first);
    it = waiting_.erase(it);
  }
}

void WebAudioOut::stop(int id) {
  waiting_.erase(id);
  page::soundStop(id);
}

void WebAudioOut::pause(int id) {
  if (auto it = waiting_.find(id); it != waiting_.end()) it->second.paused = true;
  page::soundPause(id);
}

void WebAudioOut::resume(int id) {
  if (auto it = waiting_.find(id); it != waiting_.end()) it->second.paused = false;
  page::soundResume(id);
}

void WebAudioOut::stopAll() {
  waiting_.clear();
  page::soundStopAll();
}

}  // namespace gu::web
