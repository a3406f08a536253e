/*
 * Keeps a fixed set of voice slots, hands them out by source id and adds the busy ones into a
 * 32-bit stereo buffer. Both `start` overloads take a slot from `slotFor` and overwrite it whole;
 * id 0 marks a free slot, so calls that take a source id turn 0 away before they act on a voice.
 * `mixInto` advances each voice that is neither free nor paused, and `mixClip` or `mixStream`
 * frees the slot when its sound runs out.
 */
#include "backends/sdl/voice_mixer.h"

#include <algorithm>

namespace gu::desktop {

namespace {

// A mono sample at `level` into both sides of stereo frame `f`.
void addMono(int32_t* stereo, int f, int16_t sample, float level) {
  const int32_t add = int32_t(float(sample) * level);
  stereo[2 * ptrdiff_t(f)] += add;
  stereo[2 * ptrdiff_t(f) + 1] += add;
}

}  // namespace

VoiceMixer::Voice* VoiceMixer::find(int id) {
  for (Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

const VoiceMixer::Voice* VoiceMixer::find(int id) const {
  for (const Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

// The source's own slot comes first, so an id never sits in two slots and a new sound replaces its
// old one; then a free slot; then, under `TakeTheFirst`, slot 0 whatever it plays.
VoiceMixer::Voice* VoiceMixer::slotFor(int id) {
  if (id == 0 || voices_.empty()) return nullptr;
  Voice* v = find(id);
  if (!v) v = find(0);
  if (!v && whenFull_ == WhenFull::TakeTheFirst) v = &voices_[0];
  return v;
}

bool VoiceMixer::start(int id, std::shared_ptr<const Clip> clip, bool loop, float volume) {
  Voice* v = clip ? slotFor(id) : nullptr;
  if (!v) return false;
  *v = Voice{id, std::move(clip), 0, loop, false, volume, nullptr};
  return true;
}

bool VoiceMixer::start(int id, std::unique_ptr<MusicStream> stream, bool loop, float volume) {
  Voice* v = stream ? slotFor(id) : nullptr;
  if (!v) return false;
  *v = Voice{id, nullptr, 0, loop, false, volume, std::move(stream)};
  return true;
}

void VoiceMixer::stop(int id) {
  if (Voice* v = id ? find(id) : nullptr) *v = Voice{};
}

void VoiceMixer::pause(int id) {
  if (Voice* v = id ? find(id) : nullptr) v->paused = true;
}

void VoiceMixer::resume(int id) {
  if (Voice* v = id ? find(id) : nullptr) v->paused = false;
}

void VoiceMixer::stopAll() {
  for (Voice& v : voices_) v = Voice{};
}

bool VoiceMixer::has(int id) const {
  return id != 0 && find(id);
}

bool VoiceMixer::playing(int id) const {
  const Voice* v = id ? find(id) : nullptr;
  return v && !v->paused;
}

void VoiceMixer::setVolume(int id, float volume) {
  if (Voice* v = id ? find(id) : nullptr) v->volume = volume;
}

bool VoiceMixer::inUse(const Clip* clip) const {
  for (const Voice& v : voices_)
    if (v.id && v.clip.get() == clip) return true;
  return false;
}

bool VoiceMixer::inUse(const MusicPlan* plan) const {
  for (const Voice& v : voices_)
    if (v.id && v.stream && v.stream->plan() == plan) return true;
  return false;
}

void VoiceMixer::mixInto(int32_t* stereo, int frames) {
  if (held_) return;
  for (Voice& v : voices_) {
    if (!v.id || v.paused) continue;
    if (v.stream)
      mixStream(v, stereo, frames);
    else
      mixClip(v, stereo, frames);
  }
}

void VoiceMixer::mixClip(Voice& v, int32_t* stereo, int frames) {
  const std::vector<int16_t>& s = v.clip->pcm();
  size_t end = v.clip->loopEnd ? std::min(v.clip->loopEnd, s.size()) : s.size();
  size_t restart = v.clip->loopStart < end ? v.clip->loopStart : 0;
  float level = v.volume * gain_;
  for (int f = 0; f < frames; ++f) {
    // A looped voice turns back at `end`, one not looped plays on to the last sample: with 10
    // samples, loopStart 4 and loopEnd 8, the loop reads 0 to 7, then 4 to 7 again, while a single
    // pass reads 0 to 9.
    if (v.position >= (v.loop ? end : s.size())) {
      // An empty clip ends here even when looped, before `s[0]` is read. Freeing the voice may
      // free the samples behind `s` too, hence the return at once.
      if (!v.loop || end == 0) {
        v = Voice{};
        return;
      }
      v.position = restart;
    }
    addMono(stereo, f, s[v.position++], level);
  }
}

void VoiceMixer::mixStream(Voice& v, int32_t* stereo, int frames) {
  const float level = v.volume * gain_;
  int16_t heard[512];
  for (int f = 0; f < frames;) {
    // Read in pieces that fit `heard`: 1200 frames go as 512, 512 and 176.
    const size_t want = std::min(std::size(heard), size_t(frames - f));
    const size_t got = v.stream->read(heard, want, v.loop);
    for (size_t i = 0; i < got; ++i, ++f) addMono(stereo, f, heard[i], level);
    if (got < want) {
      v = Voice{};  // a piece not looped has ended
      return;
    }
  }
}

void VoiceMixer::clipTo(const int32_t* mixed, int16_t* out, int samples) {
  for (int i = 0; i < samples; ++i) out[i] = int16_t(std::clamp(mixed[i], -32768, 32767));
}

}  // namespace gu::desktop
