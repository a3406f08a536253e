#pragma once
// One sounding voice rendered to float samples a stretch at a time, the mix's conversion to
// 16-bit PCM, and the effects (a few voices mixed). The same samples on every platform.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/assets/json_file.h"
#include "platform/audio/synth.h"
#include "platform/audio/synth_recipe.h"

namespace gu::synth {

// The mix is scaled down when its peak would pass this (about -1 dBFS), so nothing clips.
inline constexpr double kPeakLimit = 0.89;
// Every voice fades in and out over at least this long, so no note starts or ends on a step.
inline constexpr double kEdgeFadeSeconds = 0.002;
// Pitch, vibrato, arpeggio and filter sweeps move at this many samples per update.
inline constexpr size_t kControlBlock = 32;

// xorshift32: the same noise on every platform and every run.
struct Noise {
  uint32_t state;
  float next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return float(int32_t(state)) * (1.0f / 2147483648.0f);
  }
};

// A seed of its own for each voice of a sound, from two numbers that tell them apart.
uint32_t seedFor(uint32_t a, uint32_t b);

struct Envelope {
  double attack, decay, sustain, release;  // in samples, sustain as level
  double gate, total;
  double fade;
  double gateLevel = held(gate);

  double held(double n) const {
    if (n < attack) return n / attack;
    if (n < attack + decay) {
      double x = 1.0 - (n - attack) / decay;
      return sustain + (1.0 - sustain) * x * x;
    }
    return sustain;
  }
  double at(double n) const {
    double level;
    if (n < gate) {
      level = held(n);
    } else {
      double x = release > 0 ? 1.0 - (n - gate) / release : 0.0;
      level = x > 0 ? gateLevel * x * x : 0.0;
    }
    double edge = std::min({1.0, n / fade, (total - 1.0 - n) / fade});
    return level * std::max(edge, 0.0);
  }
};

struct Oscillator {
  double duty = 0.5;
  double phase = 0;
  double step = 0;  // cycles per sample (noise: new values per sample)
  Noise noise{1};
  float held = 0;            // the noise value being held
  double filterCoeff = 1.0;  // one-pole lowpass; 1 passes everything
  double filterState = 0;
};

using BlockRenderer = void (*)(Oscillator&, double, double, size_t, size_t, float*);

// One voice, held for `gateSamples` then released, rendered a stretch at a time from its first
// sample to its last: however its samples are cut into stretches, they come out the same.
class VoiceRender {
 public:
  // It lasts its gate and release, or `limit` samples when that is less.
  VoiceRender(const Voice& v, double hertz, size_t gateSamples, double gain, uint32_t seed,
              size_t limit);

  static size_t lengthOf(const Voice& v, size_t gateSamples, size_t limit) {
    return std::min(gateSamples + releaseOf(v), limit);
  }
  size_t length() const { return total_; }
  size_t rendered() const { return done_; }

  // Adds its next `count` samples (fewer where it ends) into out[0 ..); how many it added.
  size_t render(size_t count, float* out);

 private:
  static size_t releaseOf(const Voice& v) { return size_t(std::lround(v.release * kSynthRate)); }
  double stepFor(double f) const;
  void startBlock(size_t block, size_t count);

  const Voice* voice_;
  double hertz_, gain_;
  size_t total_;
  Envelope env_{};
  double seconds_ = 0;
  bool modulated_ = false;
  Oscillator osc_;
  BlockRenderer render_ = nullptr;
  size_t done_ = 0;                   // samples rendered so far
  double level_ = 0, levelStep_ = 0;  // the envelope's line across the current block
};

float peakOf(const float* mix, size_t size);
// The scale that takes a mix with this peak to 16 bits within the limit.
float pcmScaleFor(float peak);
void convertToPcm16(const float* mix, size_t size, float scale, int16_t* out);
std::vector<int16_t> toPcm16(const std::vector<float>& mix);
size_t toSamples(double seconds);

// An effect recipe: one voice, or "layers" of voices at their times. With `lengthOnly`, the
// recipe is read and checked and only its length in samples is given.
Pcm renderEffect(const Json& recipe, const std::string& file, size_t* lengthOnly);

}  // namespace gu::synth
