/*
 * Makes samples from voices and builds whole sound effects out of them. A VoiceRender adds its
 * wave to a float mix and keeps its oscillator, level and position between calls, so a note can be
 * rendered in slices of any size. Pitch, filter and envelope are worked out at fixed block starts
 * counted from the note's beginning, not from the call's. renderEffect parses the layers, measures
 * them, mixes them all and only then converts the sum to 16 bits, scaled by its peak.
 */
#include "platform/audio/synth_voice.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/load_error.h"

namespace gu::synth {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMaxEffectSeconds = 10.0;
constexpr size_t kMaxLayers = 16;

// Smooths the step of a square or saw so high notes do not alias into harsh whistles.
inline double polyBlep(double t, double dt) {
  // Just after the jump the correction climbs from -1 to 0 over one step; just before it, below,
  // it climbs from 0 to 1. Subtracted from a saw, it brings both sides of the jump to 0.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// sin(2*pi*phase) to about 0.1%, much cheaper than std::sin per sample.
inline double fastSine(double phase) {
  double x = phase < 0.5 ? phase * 2.0 : phase * 2.0 - 2.0;  // -1..1
  // A parabola through the sine's zeros and peaks, which the next line bends closer. For phase
  // 1/12, x is 1/6 and y about 0.556, corrected to 0.5, the sine of 30 degrees.
  double y = 4.0 * x * (1.0 - std::fabs(x));
  return 0.225 * (y * std::fabs(y) - y) + y;
}

// Adds samples `from` to `to` of a control block of wave W into out[0 ..), with the
// envelope-and-gain going linearly from `level` by `levelStep` per sample of the block.
template <Wave W, bool Filtered>
void renderBlock(Oscillator& o, double level, double levelStep, size_t from, size_t to,
                 float* out) {
  // dutyOffset is the plain square's average, taken off to centre the wave on zero. With duty 0.25
  // it is -0.5, so the levels become 1.5 for a quarter of the period and -0.5 for the rest.
  const double duty = o.duty, step = o.step, dutyOffset = 2.0 * duty - 1.0;
  const double coeff = o.filterCoeff;
  double phase = o.phase, state = o.filterState;
  for (size_t k = from; k < to; ++k) {
    double s;
    if constexpr (W == Wave::Square) {
      // The phase counted from the falling edge, so that edge can be smoothed like the rising one
      // at phase 0.
      double fall = phase - duty;
      if (fall < 0) fall += 1.0;
      s = (phase < duty ? 1.0 : -1.0) + polyBlep(phase, step) - polyBlep(fall, step) - dutyOffset;
    } else if constexpr (W == Wave::Triangle) {
      s = 1.0 - 4.0 * std::fabs(phase - 0.5);
    } else if constexpr (W == Wave::Saw) {
      s = 2.0 * phase - 1.0 - polyBlep(phase, step);
    } else if constexpr (W == Wave::Sine) {
      s = fastSine(phase);
    } else {
      // A new random value is drawn only when the phase wraps, so the step sets how coarse the
      // noise is. A step of 1 wraps on every sample.
      if (phase + step >= 1.0) o.held = o.noise.next();
      s = o.held;
    }
    phase += step;
    // One subtraction is enough because stepFor never gives a step above 1.
    if (phase >= 1.0) phase -= 1.0;
    if constexpr (Filtered) {
      state += coeff * (s - state);
      s = state;
    }
    // The level uses k, the place in the block, while the output index starts at `from`; a block
    // split between two calls thus keeps one continuous line.
    out[k - from] += float(s * (level + levelStep * double(k)));
  }
  // Stored for the next call, which continues the wave and filter without a click.
  o.phase = phase;
  o.filterState = state;
}

// Picks the loop once per voice, so the wave and filter are not tested again for each sample.
template <bool Filtered>
BlockRenderer blockRendererFor(Wave wave) {
  switch (wave) {
    case Wave::Square:
      return renderBlock<Wave::Square, Filtered>;
    case Wave::Triangle:
      return renderBlock<Wave::Triangle, Filtered>;
    case Wave::Saw:
      return renderBlock<Wave::Saw, Filtered>;
    case Wave::Sine:
      return renderBlock<Wave::Sine, Filtered>;
    case Wave::Noise:
      break;
  }
  return renderBlock<Wave::Noise, Filtered>;
}

}  // namespace

// Mixes two numbers into a repeatable, nonzero seed. Music rendered a second time to fit its peak
// needs the same noise again, or the measured peak would not hold.
uint32_t seedFor(uint32_t a, uint32_t b) {
  uint32_t h = 0x9E3779B9u ^ (a * 0x85EBCA6Bu) ^ (b * 0xC2B2AE35u);
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  return h ? h : 1u;
}

// Keeps a pointer to `v`, not a copy, so the Voice must stay in place and unchanged while this
// renders.
VoiceRender::VoiceRender(const Voice& v, double hertz, size_t gateSamples, double gain,
                         uint32_t seed, size_t limit)
    : voice_(&v), hertz_(hertz), gain_(gain), total_(lengthOf(v, gateSamples, limit)) {
  const double rate = kSynthRate;
  const size_t releaseSamples = releaseOf(v);
  env_ = Envelope{v.attack * rate,        v.decay * rate,      v.sustain,
                  double(releaseSamples), double(gateSamples), double(total_),
                  kEdgeFadeSeconds * rate};
  seconds_ = total_ / rate;
  // Without modulation the step set below serves for the whole voice, and startBlock skips the
  // pitch maths.
  modulated_ = v.slide != 0 || v.vibrato.depth > 0 || !v.arpeggio.steps.empty();
  osc_.duty = v.duty;
  osc_.noise = Noise{seed};
  osc_.held = osc_.noise.next();
  osc_.step = stepFor(hertz);
  render_ = v.lowpass > 0 ? blockRendererFor<true>(v.wave) : blockRendererFor<false>(v.wave);
}

// Adds up to `count` samples to `out` and returns how many, fewer once the voice ends. `out`
// stands for the next sample due, not the note's start.
size_t VoiceRender::render(size_t count, float* out) {
  const size_t from = done_, end = done_ + std::min(count, total_ - done_);
  while (done_ < end) {
    const size_t block = done_ - done_ % kControlBlock;
    const size_t blockEnd = std::min(total_, block + kControlBlock);
    // A call that resumes inside a block reuses the level and pitch set when that block began.
    if (done_ == block) startBlock(block, blockEnd - block);
    const size_t stop = std::min(blockEnd, end);
    render_(osc_, level_, levelStep_, done_ - block, stop - block, out + (done_ - from));
    done_ = stop;
  }
  return end - from;
}

// Noise without a pitch is white: a new value every sample.
double VoiceRender::stepFor(double f) const {
  const double rate = kSynthRate;
  // Pitched noise draws 16 values per period, so 440 Hz changes 7040 times a second. The test is
  // on hertz_, the unmodulated pitch, where 0 means white noise.
  if (voice_->wave == Wave::Noise) return hertz_ > 0 ? std::min(1.0, 16.0 * f / rate) : 1.0;
  // The cap keeps the pitch below half the sample rate, past which it would fold back as a wrong,
  // lower tone.
  return std::min(f, 0.45 * rate) / rate;
}

// Pitch, filter and the envelope's line are set once a control block.
void VoiceRender::startBlock(size_t block, size_t count) {
  const Voice& v = *voice_;
  const double rate = kSynthRate;
  double t = block / rate;
  if (modulated_) {
    // The slide is linear in semitones over the full length, release included: a slide of 12 is at
    // 6 halfway through.
    double semis = v.slide * (t / seconds_);
    if (v.vibrato.depth > 0 && t >= v.vibrato.delay)
      semis += v.vibrato.depth * std::sin(2 * kPi * v.vibrato.rate * (t - v.vibrato.delay));
    // Steps cycle from the note's start: with three steps of 0.1 s, 0.35 s is index 3, which wraps
    // to the first.
    if (!v.arpeggio.steps.empty())
      semis += v.arpeggio.steps[size_t(t / v.arpeggio.step) % v.arpeggio.steps.size()];
    osc_.step = stepFor(hertz_ * std::exp2(semis / 12.0));
  }
  if (v.lowpass > 0) {
    // The cutoff moves by equal ratios in equal times: from 200 to 3200 Hz it passes 800 Hz
    // halfway.
    double cutoff = v.lowpass * std::pow(v.lowpassTo / v.lowpass, t / seconds_);
    osc_.filterCoeff = 1.0 - std::exp(-2 * kPi * cutoff / rate);
  }
  // The envelope is exact at both ends of each block, so the first and last samples are 0.
  level_ = env_.at(double(block)) * gain_;
  double last = env_.at(double(block + count - 1)) * gain_;
  // A last block of one sample has no slope, and dividing by count - 1 would divide by zero.
  levelStep_ = count > 1 ? (last - level_) / double(count - 1) : 0.0;
}

float peakOf(const float* mix, size_t size) {
  // Eight independent lanes let the compiler keep this loop wide.
  float lanes[8] = {};
  size_t i = 0;
  for (; i + 8 <= size; i += 8)
    for (size_t k = 0; k < 8; ++k) {
      float a = std::fabs(mix[i + k]);
      lanes[k] = a > lanes[k] ? a : lanes[k];
    }
  float peak = 0;
  // The up to seven samples left after the groups of eight: for 19 samples, the last three.
  for (; i < size; ++i) peak = std::max(peak, std::fabs(mix[i]));
  for (float lane : lanes) peak = std::max(peak, lane);
  return peak;
}

// The mix is scaled down if its peak would pass the limit.
float pcmScaleFor(float peak) {
  // Quiet mixes are not raised; a peak at twice the limit halves the scale.
  return float((peak > kPeakLimit ? kPeakLimit / peak : 1.0) * 32767.0);
}

// `scale` must come from a peak that covers these samples, or the result may not fit. A scaled
// -8191.75 becomes 24576.75, is cut to 24576 and ends as -8192.
void convertToPcm16(const float* mix, size_t size, float scale, int16_t* out) {
  // After scaling every sample is within the limit, well inside 16 bits; adding 32768.5 makes
  // the value positive, so truncating rounds to nearest.
  for (size_t i = 0; i < size; ++i) out[i] = int16_t(int(mix[i] * scale + 32768.5f) - 32768);
}

std::vector<int16_t> toPcm16(const std::vector<float>& mix) {
  std::vector<int16_t> out(mix.size());
  convertToPcm16(mix.data(), mix.size(), pcmScaleFor(peakOf(mix.data(), mix.size())), out.data());
  return out;
}

size_t toSamples(double seconds) {
  return size_t(std::llround(seconds * kSynthRate));
}

namespace {

struct Layer {
  Voice voice;
  double hertz = 0;  // 0: white noise
  double at = 0, duration = 0;
};

Layer parseLayer(const JsonObject& f, bool timed) {
  Layer layer;
  layer.voice = parseVoice(f);
  if (f.has("pitch"))
    layer.hertz = pitchOf(f, "pitch");
  else if (layer.voice.wave != Wave::Noise)
    f.required("pitch");
  layer.duration = f.requiredNumber("duration", NumberRange{0, kMaxEffectSeconds, true});
  if (timed) layer.at = f.number("at", 0, NumberRange{0, kMaxEffectSeconds});
  // The release counts too: starting at 4 s with a duration of 5 s and a release of 2 s makes 11
  // s, which is refused.
  if (layer.at + layer.duration + layer.voice.release > kMaxEffectSeconds)
    f.fail("duration", "the sound would last past " + std::to_string(int(kMaxEffectSeconds)) +
                           " s, the longest an effect may be");
  return layer;
}

}  // namespace

Pcm renderEffect(const Json& recipe, const std::string& file, size_t* lengthOnly) {
  std::vector<Layer> layers;
  double volume = 1;
  if (recipe.is_object() && recipe.contains("layers")) {
    JsonObject top(recipe, "", file, {"about", "volume", "layers"});
    checkAbout(top);
    volume = top.number("volume", 1, kUnit);
    const Json& list = top.array("layers", 1, kMaxLayers);
    for (size_t i = 0; i < list.size(); ++i) {
      JsonObject f(list[i], pointerJoin(top.where("layers"), i), file,
                   withKeys(voiceKeys(), {"pitch", "duration", "at"}));
      layers.push_back(parseLayer(f, true));
    }
  } else {
    // A recipe without layers is a single voice starting at 0. Its "volume" is the voice's own, so
    // the overall volume stays 1 and is not applied twice.
    JsonObject top(recipe, "", file, withKeys(voiceKeys(), {"about", "pitch", "duration"}));
    checkAbout(top);
    layers.push_back(parseLayer(top, false));
  }

  size_t length = 0;
  for (const Layer& l : layers)
    length = std::max(length, toSamples(l.at + l.duration + l.voice.release));
  // By now the whole recipe has been checked, so asking for the length reports the same recipe
  // errors as rendering.
  if (lengthOnly) {
    *lengthOnly = length;
    return Pcm{};
  }
  std::vector<float> mix(length, 0.0f);
  for (size_t i = 0; i < layers.size(); ++i) {
    const Layer& l = layers[i];
    size_t start = toSamples(l.at);
    // The end is rounded as a point in time and the start taken off, so the gate closes on the
    // sample nearest the layer's true end.
    size_t gate = toSamples(l.at + l.duration) - start;
    // The limit is the room left in the mix, since render writes without knowing where the buffer
    // ends. The layer's index as seed keeps noise layers from doubling each other.
    VoiceRender voice(l.voice, l.hertz, gate, l.voice.volume * volume, seedFor(uint32_t(i), 0),
                      mix.size() - start);
    voice.render(voice.length(), mix.data() + start);
  }
  Pcm pcm;
  // Scaling the finished sum with one factor keeps the balance between the layers.
  pcm.samples = toPcm16(mix);
  return pcm;
}

}  // namespace gu::synth
