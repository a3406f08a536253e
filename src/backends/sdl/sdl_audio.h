#pragma once
// The engine's sound output on SDL2_mixer at 44.1 kHz, 16-bit stereo. Effects play on free mixer
// channels, each clip converted to the device's format once and kept; music streams through the
// mixer's music hook, looping at its loop points.
#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "backends/sdl/music_mixer.h"
#include "platform/audio/audio.h"
#include "platform/audio/synth.h"

namespace gu::desktop {

class SdlAudioOut : public AudioOut {
 public:
  static constexpr int kChannels = 32;

  // Opens the default sound device; null (with `error` set) when there is none.
  static std::unique_ptr<SdlAudioOut> open(std::string& error);
  ~SdlAudioOut() override;
  SdlAudioOut(const SdlAudioOut&) = delete;
  SdlAudioOut& operator=(const SdlAudioOut&) = delete;

  // `pcm` must outlive its playing (music is played from it in place).
  void play(int id, const Pcm& pcm, bool loop, float volume) override;
  void stop(int id) override;
  void pause(int id) override;
  void resume(int id) override;
  void stopAll() override;

  // The settings' levels: effects at `master`, music at `master` x `music`; nothing when muted.
  void setLevels(float master, float music, bool mute);
  // The whole game goes to the background and comes back: everything holds where it is.
  void holdAll();
  void releaseAll();
  bool held() const { return held_; }
  // Frees the clips nothing is playing (after a scene change).
  void trim();

  size_t clipCount() const { return effects_.size() + music_.size(); }

 private:
  SdlAudioOut() = default;
  struct Effect {
    std::vector<Uint8> data;  // device format
    Mix_Chunk* chunk = nullptr;
  };
  // A clip is known by its samples: the sound bank keeps each rendered clip in place.
  using ClipKey = std::pair<const void*, size_t>;
  static ClipKey keyOf(const Pcm& pcm) { return {pcm.samples.data(), pcm.samples.size()}; }
  Mix_Chunk* effect(const Pcm& pcm);
  std::shared_ptr<const MusicTrack> track(const Pcm& pcm);
  int channelOf(int id) const;
  int level(float volume) const;
  static void mixMusic(void* self, Uint8* stream, int bytes);

  std::map<ClipKey, std::unique_ptr<Effect>> effects_;
  std::map<ClipKey, std::shared_ptr<const MusicTrack>> music_;
  std::vector<int> owner_ = std::vector<int>(kChannels, 0);  // source id playing on a channel
  std::map<int, float> volumes_;                             // by source id
  std::set<int> pausedByGame_;
  float effectGain_ = 1, musicGain_ = 1;
  bool held_ = false;

  std::mutex musicLock_;  // the mixer thread reads the music voices
  MusicMixer musicMixer_;
};

}  // namespace gu::desktop
