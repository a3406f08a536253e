#include "backends/sdl/sdl_audio.h"

#include <algorithm>
#include <cmath>

namespace gu::desktop {

namespace {

constexpr int kBufferFrames = 1024;  // about 23 ms

}  // namespace

std::unique_ptr<SdlAudioOut> SdlAudioOut::open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // No format changes allowed: SDL converts for the hardware, and the game mixes in one format.
  if (Mix_OpenAudioDevice(kSynthRate, AUDIO_S16SYS, 2, kBufferFrames, nullptr, 0) != 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlAudioOut> out(new SdlAudioOut());
  Mix_AllocateChannels(kChannels);
  Mix_HookMusic(&SdlAudioOut::mixMusic, out.get());
  return out;
}

SdlAudioOut::~SdlAudioOut() {
  Mix_HookMusic(nullptr, nullptr);
  Mix_HaltChannel(-1);
  for (auto& [key, e] : effects_) Mix_FreeChunk(e->chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOut::mixMusic(void* self, Uint8* stream, int bytes) {
  auto* me = static_cast<SdlAudioOut*>(self);
  std::lock_guard<std::mutex> lock(me->musicLock_);
  me->musicMixer_.mixInto(reinterpret_cast<int16_t*>(stream), bytes / 4);
}

Mix_Chunk* SdlAudioOut::effect(const Pcm& pcm) {
  auto& slot = effects_[keyOf(pcm)];
  if (!slot) {
    auto e = std::make_unique<Effect>();
    // Mono to the device's interleaved stereo; the rate is the synthesiser's.
    e->data.resize(pcm.samples.size() * 4);
    auto* out = reinterpret_cast<int16_t*>(e->data.data());
    for (size_t i = 0; i < pcm.samples.size(); ++i) out[2 * i] = out[2 * i + 1] = pcm.samples[i];
    e->chunk = Mix_QuickLoad_RAW(e->data.data(), Uint32(e->data.size()));
    if (!e->chunk) return nullptr;
    slot = std::move(e);
  }
  return slot->chunk;
}

std::shared_ptr<const MusicTrack> SdlAudioOut::track(const Pcm& pcm) {
  auto& slot = music_[keyOf(pcm)];
  if (!slot) {
    auto t = std::make_shared<MusicTrack>();
    t->kept = &pcm.samples;
    t->loopStart = pcm.loopStart;
    t->loopEnd = pcm.loopEnd;
    slot = std::move(t);
  }
  return slot;
}

int SdlAudioOut::channelOf(int id) const {
  for (int c = 0; c < kChannels; ++c)
    if (owner_[c] == id) return c;
  return -1;
}

int SdlAudioOut::level(float volume) const {
  return int(std::lround(std::clamp(volume * effectGain_, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

void SdlAudioOut::play(int id, const Pcm& pcm, bool loop, float volume) {
  stop(id);  // a source plays one clip at a time, from its beginning
  if (pcm.samples.empty()) return;
  if (pcm.isMusic) {
    auto t = track(pcm);
    std::lock_guard<std::mutex> lock(musicLock_);
    musicMixer_.start(id, std::move(t), loop, volume);
    return;
  }
  Mix_Chunk* chunk = effect(pcm);
  if (!chunk) return;
  // Pick the free channel ourselves, so its volume is set before the first sample plays.
  int channel = -1;
  for (int c = 0; c < kChannels && channel < 0; ++c)
    if (!Mix_Playing(c)) channel = c;
  if (channel < 0) return;  // every channel busy: this effect is dropped
  Mix_Volume(channel, level(volume));
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return;
  owner_[channel] = id;
  volumes_[id] = volume;
}

void SdlAudioOut::stop(int id) {
  {
    std::lock_guard<std::mutex> lock(musicLock_);
    musicMixer_.stop(id);
  }
  int c = channelOf(id);
  if (c >= 0) {
    Mix_HaltChannel(c);
    owner_[c] = 0;
  }
  volumes_.erase(id);
  pausedByGame_.erase(id);
}

void SdlAudioOut::pause(int id) {
  pausedByGame_.insert(id);
  {
    std::lock_guard<std::mutex> lock(musicLock_);
    musicMixer_.pause(id);
  }
  if (int c = channelOf(id); c >= 0) Mix_Pause(c);
}

void SdlAudioOut::resume(int id) {
  pausedByGame_.erase(id);
  {
    std::lock_guard<std::mutex> lock(musicLock_);
    musicMixer_.resume(id);
  }
  if (int c = channelOf(id); c >= 0 && !held_) Mix_Resume(c);
}

void SdlAudioOut::stopAll() {
  {
    std::lock_guard<std::mutex> lock(musicLock_);
    musicMixer_.stopAll();
  }
  Mix_HaltChannel(-1);
  std::fill(owner_.begin(), owner_.end(), 0);
  volumes_.clear();
  pausedByGame_.clear();
}

void SdlAudioOut::setLevels(float master, float music, bool mute) {
  float effects = mute ? 0 : std::clamp(master, 0.0f, 1.0f);
  float tunes = effects * std::clamp(music, 0.0f, 1.0f);
  if (effects == effectGain_ && tunes == musicGain_) return;
  effectGain_ = effects;
  musicGain_ = tunes;
  for (int c = 0; c < kChannels; ++c)
    if (owner_[c] && volumes_.count(owner_[c])) Mix_Volume(c, level(volumes_[owner_[c]]));
  std::lock_guard<std::mutex> lock(musicLock_);
  musicMixer_.setGain(tunes);
}

void SdlAudioOut::holdAll() {
  if (held_) return;
  held_ = true;
  Mix_Pause(-1);
  std::lock_guard<std::mutex> lock(musicLock_);
  musicMixer_.setHeld(true);
}

void SdlAudioOut::releaseAll() {
  if (!held_) return;
  held_ = false;
  // What the game itself paused stays paused.
  for (int c = 0; c < kChannels; ++c)
    if (!owner_[c] || !pausedByGame_.count(owner_[c])) Mix_Resume(c);
  std::lock_guard<std::mutex> lock(musicLock_);
  musicMixer_.setHeld(false);
}

void SdlAudioOut::trim() {
  for (auto it = effects_.begin(); it != effects_.end();) {
    bool playing = false;
    for (int c = 0; c < kChannels && !playing; ++c)
      playing = Mix_Playing(c) && Mix_GetChunk(c) == it->second->chunk;
    if (playing) {
      ++it;
    } else {
      Mix_FreeChunk(it->second->chunk);
      it = effects_.erase(it);
    }
  }
  std::lock_guard<std::mutex> lock(musicLock_);
  for (auto it = music_.begin(); it != music_.end();)
    it = musicMixer_.inUse(it->second.get()) ? std::next(it) : music_.erase(it);
}

}  // namespace gu::desktop
