/*
 * Plays effects and music through two mixers that SDL's audio callback sums into one buffer and
 * clips to 16 bits. The caller's methods change voices under lock_, which the callback holds for a
 * whole mix, so slow preparation is done before locking. Effects and sampled music share cached
 * clips that point at the caller's samples, while planned music gets a fresh stream for each
 * start.
 */
#include "backends/sdl/sdl_audio.h"

#include <algorithm>

namespace gu::desktop {

namespace {

constexpr int kBufferFrames = 1024;  // about 23 ms

}  // namespace

std::unique_ptr<SdlAudioOut> SdlAudioOut::open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlAudioOut> out(new SdlAudioOut());
  // Two samples per frame, 2048 in all, reserved before the device starts so that a callback of
  // the requested size needs no allocation.
  out->mixed_.resize(size_t(2) * kBufferFrames);
  SDL_AudioSpec want{};
  want.freq = kSynthRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = kBufferFrames;
  want.callback = &SdlAudioOut::mix;
  want.userdata = out.get();
  // No format changes allowed: SDL converts for the hardware, and the game mixes in one format.
  out->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (out->device_ == 0) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // SDL opens a device paused; the callback begins to run from here.
  SDL_PauseAudioDevice(out->device_, 0);
  return out;
}

SdlAudioOut::~SdlAudioOut() {
  // Closing comes first because the callback uses the mixers and the buffer, which are destroyed
  // after this body.
  SDL_CloseAudioDevice(device_);  // waits for a callback in progress
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOut::mix(void* self, Uint8* stream, int bytes) {
  auto* me = static_cast<SdlAudioOut*>(self);
  // A full buffer of 4096 bytes is 2048 samples, so the mixers are asked for 1024 stereo frames.
  int samples = bytes / int(sizeof(int16_t));
  std::lock_guard<std::mutex> lock(me->lock_);
  if (me->mixed_.size() < size_t(samples)) me->mixed_.resize(size_t(samples));
  // The mixers add to what is there, so the last callback's sum has to be cleared.
  std::fill_n(me->mixed_.begin(), samples, 0);
  me->music_.mixInto(me->mixed_.data(), samples / 2);
  me->effects_.mixInto(me->mixed_.data(), samples / 2);
  VoiceMixer::clipTo(me->mixed_.data(), reinterpret_cast<int16_t*>(stream), samples);
}

std::shared_ptr<const Clip> SdlAudioOut::clip(const Pcm& pcm) {
  auto& slot = clips_[keyOf(pcm)];
  if (!slot) {
    auto c = std::make_shared<Clip>();
    // Points at the samples without copying them, so they must stay in place while the clip can
    // play.
    c->kept = &pcm.samples;
    // An effect loops whole; a piece of music at its loop points.
    if (pcm.isMusic) {
      c->loopStart = pcm.loopStart;
      c->loopEnd = pcm.loopEnd;
    }
    slot = std::move(c);
  }
  return slot;
}

void SdlAudioOut::play(int id, const Pcm& pcm, bool loop, float volume) {
  stop(id);  // a source plays one clip at a time, from its beginning
  if (pcm.samples.empty()) return;
  auto c = clip(pcm);
  std::lock_guard<std::mutex> lock(lock_);
  (pcm.isMusic ? music_ : effects_).start(id, std::move(c), loop, volume);
}

void SdlAudioOut::playMusic(int id, std::shared_ptr<const MusicPlan> plan, bool loop,
                            float volume) {
  stop(id);
  if (!plan) return;
  auto stream = std::make_unique<MusicStream>(std::move(plan));  // off the device's thread
  std::lock_guard<std::mutex> lock(lock_);
  music_.start(id, std::move(stream), loop, volume);
}

void SdlAudioOut::stop(int id) {
  std::lock_guard<std::mutex> lock(lock_);
  // An id does not tell which mixer holds it, so both are asked.
  music_.stop(id);
  effects_.stop(id);
}

void SdlAudioOut::pause(int id) {
  std::lock_guard<std::mutex> lock(lock_);
  music_.pause(id);
  effects_.pause(id);
}

void SdlAudioOut::resume(int id) {
  std::lock_guard<std::mutex> lock(lock_);
  music_.resume(id);
  effects_.resume(id);
}

void SdlAudioOut::stopAll() {
  std::lock_guard<std::mutex> lock(lock_);
  music_.stopAll();
  effects_.stopAll();
}

void SdlAudioOut::setLevels(float master, float music, bool mute) {
  float effects = mute ? 0 : std::clamp(master, 0.0f, 1.0f);
  // Music is scaled by both levels: master 0.8 and music 0.5 give effects 0.8 and music 0.4.
  // Muting zeroes both.
  float tunes = effects * std::clamp(music, 0.0f, 1.0f);
  std::lock_guard<std::mutex> lock(lock_);
  effects_.setGain(effects);
  music_.setGain(tunes);
}

void SdlAudioOut::holdAll() {
  if (held_) return;
  held_ = true;
  std::lock_guard<std::mutex> lock(lock_);
  effects_.setHeld(true);
  music_.setHeld(true);
}

void SdlAudioOut::releaseAll() {
  if (!held_) return;
  held_ = false;
  std::lock_guard<std::mutex> lock(lock_);
  effects_.setHeld(false);
  music_.setHeld(false);
}

void SdlAudioOut::trim() {
  std::lock_guard<std::mutex> lock(lock_);
  for (auto it = clips_.begin(); it != clips_.end();) {
    const Clip* c = it->second.get();
    // A clip held by a paused voice counts as in use and stays; an erased one is made again by
    // clip() when next played.
    it = effects_.inUse(c) || music_.inUse(c) ? std::next(it) : clips_.erase(it);
  }
}

bool SdlAudioOut::uses(const Pcm& pcm) {
  std::lock_guard<std::mutex> lock(lock_);
  // Looks up with find, since indexing would add an empty entry for a sound that has no clip.
  auto it = clips_.find(keyOf(pcm));
  if (it == clips_.end()) return false;
  const Clip* c = it->second.get();
  return effects_.inUse(c) || music_.inUse(c);
}

bool SdlAudioOut::streams(const MusicPlan& plan) {
  std::lock_guard<std::mutex> lock(lock_);
  // Matches the plan by its address, so an equal plan held in another object does not count.
  return music_.inUse(&plan);
}

}  // namespace gu::desktop
