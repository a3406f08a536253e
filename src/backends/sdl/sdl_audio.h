#pragma once
// The engine's sound output on SDL's own audio device at 44.1 kHz, 16-bit stereo. The game mixes
// every sound itself on the device's callback (`voice_mixer.h`): effects on up to 32 voices,
// played in place from the engine's samples, and music on 4, made as it plays and looping at
// its loop points.
#include <SDL.h>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "backends/sdl/streaming_out.h"
#include "backends/sdl/voice_mixer.h"
#include "platform/audio/audio.h"
#include "platform/audio/synth.h"

namespace gu::desktop {

class SdlAudioOut : public StreamingOut {
 public:
  static constexpr int kEffectVoices = 32;
  static constexpr int kMusicVoices = 4;

  // Opens the default sound device; null (with `error` set) when there is none.
  static std::unique_ptr<SdlAudioOut> open(std::string& error);
  ~SdlAudioOut() override;
  SdlAudioOut(const SdlAudioOut&) = delete;
  SdlAudioOut& operator=(const SdlAudioOut&) = delete;

  // `pcm` must outlive its playing (it is played from in place).
  void play(int id, const Pcm& pcm, bool loop, float volume) override;
  void playMusic(int id, std::shared_ptr<const MusicPlan> plan, bool loop, float volume) override;
  void stop(int id) override;
  void pause(int id) override;
  void resume(int id) override;
  void stopAll() override;

  // The settings' levels: effects at `master`, music at `master` x `music`; nothing when muted.
  void setLevels(float master, float music, bool mute);
  // The whole game goes to the background and comes back: everything holds where it is, and
  // what the game itself paused stays paused.
  void holdAll();
  void releaseAll();
  bool held() const { return held_; }
  // Forgets the clips nothing is playing (after a scene change).
  void trim();
  // Whether a voice plays `pcm` (playing or paused).
  bool uses(const Pcm& pcm);
  // Whether a voice streams the piece planned in `plan` (playing or paused).
  bool streams(const MusicPlan& plan);

  size_t clipCount() const { return clips_.size(); }

 private:
  SdlAudioOut() = default;
  // A clip is known by its samples: the sound bank keeps each rendered clip in place.
  using ClipKey = std::pair<const void*, size_t>;
  static ClipKey keyOf(const Pcm& pcm) { return {pcm.samples.data(), pcm.samples.size()}; }
  std::shared_ptr<const Clip> clip(const Pcm& pcm);
  static void mix(void* self, Uint8* stream, int bytes);

  SDL_AudioDeviceID device_ = 0;
  std::map<ClipKey, std::shared_ptr<const Clip>> clips_;
  bool held_ = false;

  std::mutex lock_;  // the device's thread mixes the voices
  VoiceMixer effects_{kEffectVoices, VoiceMixer::WhenFull::Drop};
  VoiceMixer music_{kMusicVoices, VoiceMixer::WhenFull::TakeTheFirst};
  std::vector<int32_t> mixed_;  // the callback's sum, before clipping
};

}  // namespace gu::desktop
