#pragma once
// The game's music, mixed straight into the sound device's stream (16-bit stereo): mono pieces
// played from the start and, when looped, jumping from their loop end back to their loop start
// sample-exactly, so a piece with an intro loops without a gap or a click. Not thread-safe: the
// owner locks around it.
#include <cstdint>
#include <memory>
#include <vector>

namespace gu::desktop {

struct MusicTrack {
  std::vector<int16_t> samples;  // mono, at the device's rate
  // Samples kept elsewhere for longer than the track plays (the engine's sound bank keeps every
  // clip for the whole run), used instead of `samples` so a tune is not held twice.
  const std::vector<int16_t>* kept = nullptr;
  const std::vector<int16_t>& pcm() const { return kept ? *kept : samples; }
  size_t loopStart = 0;
  size_t loopEnd = 0;  // 0: the end of the samples
};

class MusicMixer {
 public:
  static constexpr int kVoices = 4;

  void start(int id, std::shared_ptr<const MusicTrack> track, bool loop, float volume);
  void stop(int id);
  void pause(int id);
  void resume(int id);
  void stopAll();
  bool has(int id) const;
  bool playing(int id) const;
  void setVolume(int id, float volume);
  // Scales every voice (the master and music volumes, or 0 when muted).
  void setGain(float gain) { gain_ = gain; }
  // Holds every voice where it is (the game is in the background).
  void setHeld(bool held) { held_ = held; }
  bool inUse(const MusicTrack* track) const;

  // Adds the voices to `frames` interleaved stereo frames.
  void mixInto(int16_t* stereo, int frames);

 private:
  struct Voice {
    int id = 0;  // 0: free
    std::shared_ptr<const MusicTrack> track;
    size_t position = 0;
    bool loop = false;
    bool paused = false;
    float volume = 1;
  };
  Voice* find(int id);
  const Voice* find(int id) const;
  Voice voices_[kVoices];
  float gain_ = 1;
  bool held_ = false;
};

}  // namespace gu::desktop
