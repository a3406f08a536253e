#pragma once
// The game's sounds, mixed straight into the sound device's stream (16-bit stereo): mono clips
// played from the start and, when looped, jumping from their loop end back to their loop start
// sample-exactly, so a piece with an intro loops without a gap or a click. Voices add into a
// 32-bit buffer and the sum is clipped once, so loud effects over the music saturate instead of
// wrapping. Not thread-safe: the owner locks around it.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/synth.h"

namespace gu::desktop {

struct Clip {
  std::vector<int16_t> samples;  // mono, at the device's rate
  // Samples kept elsewhere for longer than the clip plays (the engine's sound bank keeps every
  // clip for the whole run), used instead of `samples` so a sound is not held twice.
  const std::vector<int16_t>* kept = nullptr;
  const std::vector<int16_t>& pcm() const { return kept ? *kept : samples; }
  size_t loopStart = 0;
  size_t loopEnd = 0;  // 0: the end of the samples
};

class VoiceMixer {
 public:
  // When every voice is busy, a new sound either takes the oldest slot (music: the newest piece
  // is the one that matters) or is dropped (effects: the ones already playing finish).
  enum class WhenFull { TakeTheFirst, Drop };
  VoiceMixer(int voices, WhenFull whenFull) : voices_(size_t(voices)), whenFull_(whenFull) {}

  // Starts `clip` for source `id` (a source plays one clip at a time); false when dropped.
  bool start(int id, std::shared_ptr<const Clip> clip, bool loop, float volume);
  // The same for a piece of music played as it is made; the stream loops itself.
  bool start(int id, std::unique_ptr<MusicStream> stream, bool loop, float volume);
  void stop(int id);
  void pause(int id);
  void resume(int id);
  void stopAll();
  bool has(int id) const;
  bool playing(int id) const;
  void setVolume(int id, float volume);
  // Scales every voice (the settings' levels, or 0 when muted).
  void setGain(float gain) { gain_ = gain; }
  // Holds every voice where it is (the game is in the background).
  void setHeld(bool held) { held_ = held; }
  bool inUse(const Clip* clip) const;
  bool inUse(const MusicPlan* plan) const;  // streamed by a voice

  // Adds the voices to `frames` interleaved stereo frames.
  void mixInto(int32_t* stereo, int frames);
  // Clips a mixed buffer to the device's 16 bits.
  static void clipTo(const int32_t* mixed, int16_t* out, int samples);

 private:
  struct Voice {
    int id = 0;  // 0: free
    std::shared_ptr<const Clip> clip;
    size_t position = 0;
    bool loop = false;
    bool paused = false;
    float volume = 1;
    std::unique_ptr<MusicStream> stream;  // instead of a clip
  };
  Voice* slotFor(int id);
  void mixClip(Voice& v, int32_t* stereo, int frames);
  void mixStream(Voice& v, int32_t* stereo, int frames);
  Voice* find(int id);
  const Voice* find(int id) const;
  std::vector<Voice> voices_;
  WhenFull whenFull_;
  float gain_ = 1;
  bool held_ = false;
};

}  // namespace gu::desktop
