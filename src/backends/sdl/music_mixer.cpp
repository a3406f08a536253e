/*
 * Keeps a fixed set of voices, each with its own read position, and adds them one after another
 * onto what the buffer already holds. The control methods look a voice up by id and do nothing
 * when it is gone; mixInto frees a voice itself once its piece has run out.
 */
#include "backends/sdl/music_mixer.h"

#include <algorithm>

namespace gu::desktop {

MusicMixer::Voice* MusicMixer::find(int id) {
  for (Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

const MusicMixer::Voice* MusicMixer::find(int id) const {
  for (const Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

void MusicMixer::start(int id, std::shared_ptr<const MusicTrack> track, bool loop, float volume) {
  if (id == 0 || !track) return;
  Voice* v = find(id);
  // Id 0 marks a free voice, so looking it up finds an empty slot.
  if (!v) v = find(0);
  if (!v) v = &voices_[0];  // every voice busy: the oldest slot gives way
  *v = Voice{id, std::move(track), 0, loop, false, volume};
}

void MusicMixer::stop(int id) {
  if (Voice* v = find(id)) *v = Voice{};
}

void MusicMixer::pause(int id) {
  if (Voice* v = find(id)) v->paused = true;
}

void MusicMixer::resume(int id) {
  if (Voice* v = find(id)) v->paused = false;
}

void MusicMixer::stopAll() {
  for (Voice& v : voices_) v = Voice{};
}

bool MusicMixer::has(int id) const {
  return id != 0 && find(id);
}

bool MusicMixer::playing(int id) const {
  const Voice* v = id ? find(id) : nullptr;
  return v && !v->paused;
}

void MusicMixer::setVolume(int id, float volume) {
  if (Voice* v = find(id)) v->volume = volume;
}

bool MusicMixer::inUse(const MusicTrack* track) const {
  for (const Voice& v : voices_)
    if (v.id && v.track.get() == track) return true;
  return false;
}

void MusicMixer::mixInto(int16_t* stereo, int frames) {
  if (held_) return;
  for (Voice& v : voices_) {
    if (!v.id || v.paused) continue;
    const std::vector<int16_t>& s = v.track->pcm();
    size_t end = v.track->loopEnd ? std::min(v.track->loopEnd, s.size()) : s.size();
    // A loop start at or past the end falls back to 0, so `restart` is inside the samples unless
    // there are none.
    size_t restart = v.track->loopStart < end ? v.track->loopStart : 0;
    float level = v.volume * gain_;
    for (int f = 0; f < frames; ++f) {
      // Only a looping voice turns back at `end`; one played once runs on through the samples
      // after the loop end.
      if (v.position >= (v.loop ? end : s.size())) {
        if (!v.loop || end == 0) {
          // This may drop the last reference to the track that `s` points into, so the loop must
          // be left at once.
          v = Voice{};
          break;
        }
        v.position = restart;
      }
      int add = int(float(s[v.position++]) * level);
      for (int side = 0; side < 2; ++side) {
        int16_t& out = stereo[2 * f + side];
        // Added as int and clamped, so 30000 + 5000 gives 32767 instead of wrapping to a negative
        // sample.
        out = int16_t(std::clamp(int(out) + add, -32768, 32767));
      }
    }
  }
}

}  // namespace gu::desktop
