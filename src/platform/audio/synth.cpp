#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

#include "platform/assets/load_error.h"

namespace gu {

namespace {

constexpr double kPi = 3.14159265358979323846;
// The mix is scaled down when its peak would pass this (about -1 dBFS), so nothing clips.
constexpr double kPeakLimit = 0.89;
// Every voice fades in and out over at least this long, so no note starts or ends on a step.
constexpr double kEdgeFadeSeconds = 0.002;
// Pitch, vibrato, arpeggio and filter sweeps move at this many samples per update.
constexpr size_t kControlBlock = 32;
// Music is mixed this many samples at a time (about 0.19 s), so its float mix stays small.
constexpr size_t kMixWindow = 8192;
constexpr double kMaxEffectSeconds = 10.0;
constexpr double kMaxMusicSeconds = 180.0;
constexpr size_t kMaxLayers = 16;
constexpr size_t kMaxTracks = 16;
constexpr size_t kMaxNotesPerTrack = 16384;

enum class Wave { Square, Triangle, Saw, Sine, Noise };

struct Vibrato {
  double rate = 0;   // Hz
  double depth = 0;  // semitones
  double delay = 0;  // seconds before it starts
};

struct Arpeggio {
  std::vector<double> steps;  // semitones, cycled
  double step = 0;            // seconds per step
};

// How one sounding note is made: shared by effect layers and music instruments.
struct Voice {
  Wave wave = Wave::Square;
  double duty = 0.5;
  double attack = 0, decay = 0, sustain = 1, release = 0;
  double volume = 1;
  double slide = 0;  // semitones over the whole voice
  Vibrato vibrato;
  Arpeggio arpeggio;
  double lowpass = 0, lowpassTo = 0;  // Hz; 0 = unfiltered
};

std::string numberText(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

struct Range {
  double lo, hi;
  bool loOpen = false, hiOpen = false;

  bool holds(double v) const { return (loOpen ? v > lo : v >= lo) && (hiOpen ? v < hi : v <= hi); }
  std::string describe() const {
    if (!loOpen && !hiOpen) return "from " + numberText(lo) + " to " + numberText(hi);
    return std::string(loOpen ? "above " : "at least ") + numberText(lo) +
           (hiOpen ? " and below " : " and at most ") + numberText(hi);
  }
};

constexpr Range kSeconds{0, 10};
constexpr Range kUnit{0, 1};
constexpr Range kSemitones{-48, 48};
constexpr Range kHertz{20, 20000};

// Reads one JSON object strictly: unknown keys, wrong types and out-of-range values are refused
// with the pointer of the value at fault.
class Fields {
 public:
  Fields(const Json& value, std::string at, const std::string& file,
         std::vector<std::string> allowed)
      : value_(value), at_(std::move(at)), file_(file), allowed_(std::move(allowed)) {
    if (!value_.is_object())
      throw LoadError(file_, at_, "expected an object, got " + describeJson(value_));
    for (const auto& item : value_.items()) {
      if (std::find(allowed_.begin(), allowed_.end(), item.key()) != allowed_.end()) continue;
      std::string known;
      for (const auto& key : allowed_) known += (known.empty() ? "" : ", ") + key;
      throw LoadError(file_, where(item.key()), "unknown key; expected one of: " + known);
    }
  }

  bool has(const std::string& key) const { return value_.contains(key); }
  const Json& raw(const std::string& key) const { return value_.at(key); }
  std::string where(const std::string& key) const { return pointerJoin(at_, key); }
  const std::string& at() const { return at_; }
  const std::string& file() const { return file_; }

  [[noreturn]] void fail(const std::string& key, const std::string& message) const {
    throw LoadError(file_, where(key), message);
  }

  const Json& required(const std::string& key) const {
    if (!has(key)) throw LoadError(file_, where(key), "missing required key \"" + key + "\"");
    return raw(key);
  }

  double number(const std::string& key, double fallback, Range range) const {
    return has(key) ? checkedNumber(key, range) : fallback;
  }
  double requiredNumber(const std::string& key, Range range) const {
    required(key);
    return checkedNumber(key, range);
  }

  int integer(const std::string& key, int fallback, int lo, int hi) const {
    if (!has(key)) return fallback;
    const Json& v = raw(key);
    auto n = wholeNumberIn(v, lo, hi);
    if (!n)
      fail(key, "expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                    ", got " + describeJson(v));
    return int(*n);
  }

  std::string string(const std::string& key) const {
    const Json& v = raw(key);
    if (!v.is_string()) fail(key, "expected a string, got " + describeJson(v));
    return v.get<std::string>();
  }

  const Json& array(const std::string& key, size_t minSize, size_t maxSize) const {
    const Json& v = required(key);
    if (!v.is_array()) fail(key, "expected an array, got " + describeJson(v));
    if (v.size() < minSize || v.size() > maxSize)
      fail(key, "expected " + std::to_string(minSize) + " to " + std::to_string(maxSize) +
                    " entries, got " + std::to_string(v.size()));
    return v;
  }

 private:
  double checkedNumber(const std::string& key, Range range) const {
    const Json& v = raw(key);
    if (!v.is_number()) fail(key, "expected a number, got " + describeJson(v));
    double d = v.get<double>();
    if (!range.holds(d)) fail(key, "expected a number " + range.describe() + ", got " + v.dump());
    return d;
  }

  const Json& value_;
  std::string at_;
  const std::string& file_;
  std::vector<std::string> allowed_;
};

double midiToHertz(int midi) {
  return 440.0 * std::exp2((midi - 69) / 12.0);
}

// "C4", "F#5", "Bb3" -> MIDI note number; -1 when the text is no note name.
int parseNoteName(const std::string& text) {
  static const int kSemitoneOf[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (text.size() < 2 || text.size() > 3 || text[0] < 'A' || text[0] > 'G') return -1;
  int semitone = kSemitoneOf[text[0] - 'A'];
  size_t i = 1;
  if (text[i] == '#')
    ++semitone, ++i;
  else if (text[i] == 'b')
    --semitone, ++i;
  if (i + 1 != text.size() || text[i] < '0' || text[i] > '8') return -1;
  return 12 * (text[i] - '0' + 1) + semitone;
}

const char* const kNoteHint =
    "expected a note name like \"C4\", \"F#5\" or \"Bb3\" (octaves 0 to 8)";

double pitchOf(const Fields& f, const std::string& key) {
  const Json& v = f.raw(key);
  if (v.is_number()) {
    double hz = v.get<double>();
    if (!kHertz.holds(hz))
      f.fail(key, "expected a pitch in Hz " + kHertz.describe() + ", got " + v.dump());
    return hz;
  }
  int midi = v.is_string() ? parseNoteName(v.get<std::string>()) : -1;
  if (midi < 0) f.fail(key, std::string(kNoteHint) + ", got " + describeJson(v));
  return midiToHertz(midi);
}

const std::vector<std::string> kVoiceKeys = {"wave",    "duty",     "attack",  "decay",
                                             "sustain", "release",  "volume",  "slide",
                                             "vibrato", "arpeggio", "lowpass", "lowpassTo"};

std::vector<std::string> withKeys(std::vector<std::string> keys,
                                  std::initializer_list<const char*> more) {
  keys.insert(keys.end(), more.begin(), more.end());
  return keys;
}

// "about" is a line for whoever edits the recipe; the game never reads it.
void checkAbout(const Fields& f) {
  if (f.has("about")) f.string("about");
}

Wave parseWave(const Fields& f) {
  f.required("wave");
  std::string name = f.string("wave");
  if (name == "square") return Wave::Square;
  if (name == "triangle") return Wave::Triangle;
  if (name == "saw") return Wave::Saw;
  if (name == "sine") return Wave::Sine;
  if (name == "noise") return Wave::Noise;
  f.fail("wave",
         "expected \"square\", \"triangle\", \"saw\", \"sine\" or \"noise\", got \"" + name + "\"");
}

Voice parseVoice(const Fields& f) {
  Voice v;
  v.wave = parseWave(f);
  if (f.has("duty") && v.wave != Wave::Square) f.fail("duty", "only a square wave has a duty");
  v.duty = f.number("duty", 0.5, Range{0, 1, true, true});
  v.attack = f.number("attack", 0, kSeconds);
  v.decay = f.number("decay", 0, kSeconds);
  v.sustain = f.number("sustain", 1, kUnit);
  v.release = f.number("release", 0, kSeconds);
  v.volume = f.number("volume", 1, kUnit);
  v.slide = f.number("slide", 0, kSemitones);
  if (f.has("vibrato")) {
    Fields vib(f.raw("vibrato"), f.where("vibrato"), f.file(), {"rate", "depth", "delay"});
    v.vibrato.rate = vib.requiredNumber("rate", Range{0, 50, true});
    v.vibrato.depth = vib.requiredNumber("depth", Range{0, 12});
    v.vibrato.delay = vib.number("delay", 0, kSeconds);
  }
  if (f.has("arpeggio")) {
    Fields arp(f.raw("arpeggio"), f.where("arpeggio"), f.file(), {"steps", "step"});
    const Json& steps = arp.array("steps", 1, 16);
    for (size_t i = 0; i < steps.size(); ++i) {
      if (!steps[i].is_number() || !kSemitones.holds(steps[i].get<double>()))
        throw LoadError(
            f.file(), pointerJoin(arp.where("steps"), i),
            "expected semitones " + kSemitones.describe() + ", got " + describeJson(steps[i]));
      v.arpeggio.steps.push_back(steps[i].get<double>());
    }
    v.arpeggio.step = arp.requiredNumber("step", Range{0, 10, true});
  }
  v.lowpass = f.number("lowpass", 0, kHertz);
  if (f.has("lowpassTo") && !f.has("lowpass"))
    f.fail("lowpassTo", "a filter sweep needs \"lowpass\" to start from");
  v.lowpassTo = f.number("lowpassTo", v.lowpass, kHertz);
  return v;
}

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

uint32_t seedFor(uint32_t a, uint32_t b) {
  uint32_t h = 0x9E3779B9u ^ (a * 0x85EBCA6Bu) ^ (b * 0xC2B2AE35u);
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  return h ? h : 1u;
}

// Smooths the step of a square or saw so high notes do not alias into harsh whistles.
inline double polyBlep(double t, double dt) {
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
  double y = 4.0 * x * (1.0 - std::fabs(x));
  return 0.225 * (y * std::fabs(y) - y) + y;
}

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

// Adds samples `from` to `to` of a control block of wave W into out[0 ..), with the
// envelope-and-gain going linearly from `level` by `levelStep` per sample of the block.
template <Wave W, bool Filtered>
void renderBlock(Oscillator& o, double level, double levelStep, size_t from, size_t to,
                 float* out) {
  const double duty = o.duty, step = o.step, dutyOffset = 2.0 * duty - 1.0;
  const double coeff = o.filterCoeff;
  double phase = o.phase, state = o.filterState;
  for (size_t k = from; k < to; ++k) {
    double s;
    if constexpr (W == Wave::Square) {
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
      if (phase + step >= 1.0) o.held = o.noise.next();
      s = o.held;
    }
    phase += step;
    if (phase >= 1.0) phase -= 1.0;
    if constexpr (Filtered) {
      state += coeff * (s - state);
      s = state;
    }
    out[k - from] += float(s * (level + levelStep * double(k)));
  }
  o.phase = phase;
  o.filterState = state;
}

using BlockRenderer = void (*)(Oscillator&, double, double, size_t, size_t, float*);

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

// One voice, held for `gateSamples` then released, rendered a stretch at a time from its first
// sample to its last: however its samples are cut into stretches, they come out the same.
class VoiceRender {
 public:
  // It lasts its gate and release, or `limit` samples when that is less.
  VoiceRender(const Voice& v, double hertz, size_t gateSamples, double gain, uint32_t seed,
              size_t limit)
      : voice_(&v), hertz_(hertz), gain_(gain), total_(lengthOf(v, gateSamples, limit)) {
    const double rate = kSynthRate;
    const size_t releaseSamples = releaseOf(v);
    env_ = Envelope{v.attack * rate,        v.decay * rate,      v.sustain,
                    double(releaseSamples), double(gateSamples), double(total_),
                    kEdgeFadeSeconds * rate};
    seconds_ = total_ / rate;
    modulated_ = v.slide != 0 || v.vibrato.depth > 0 || !v.arpeggio.steps.empty();
    osc_.duty = v.duty;
    osc_.noise = Noise{seed};
    osc_.held = osc_.noise.next();
    osc_.step = stepFor(hertz);
    render_ = v.lowpass > 0 ? blockRendererFor<true>(v.wave) : blockRendererFor<false>(v.wave);
  }

  static size_t lengthOf(const Voice& v, size_t gateSamples, size_t limit) {
    return std::min(gateSamples + releaseOf(v), limit);
  }
  size_t length() const { return total_; }
  size_t rendered() const { return done_; }

  // Adds its next `count` samples (fewer where it ends) into out[0 ..); how many it added.
  size_t render(size_t count, float* out) {
    const size_t from = done_, end = done_ + std::min(count, total_ - done_);
    while (done_ < end) {
      const size_t block = done_ - done_ % kControlBlock;
      const size_t blockEnd = std::min(total_, block + kControlBlock);
      if (done_ == block) startBlock(block, blockEnd - block);
      const size_t stop = std::min(blockEnd, end);
      render_(osc_, level_, levelStep_, done_ - block, stop - block, out + (done_ - from));
      done_ = stop;
    }
    return end - from;
  }

 private:
  static size_t releaseOf(const Voice& v) { return size_t(std::lround(v.release * kSynthRate)); }

  // Noise without a pitch is white: a new value every sample.
  double stepFor(double f) const {
    const double rate = kSynthRate;
    if (voice_->wave == Wave::Noise) return hertz_ > 0 ? std::min(1.0, 16.0 * f / rate) : 1.0;
    return std::min(f, 0.45 * rate) / rate;
  }

  // Pitch, filter and the envelope's line are set once a control block.
  void startBlock(size_t block, size_t count) {
    const Voice& v = *voice_;
    const double rate = kSynthRate;
    double t = block / rate;
    if (modulated_) {
      double semis = v.slide * (t / seconds_);
      if (v.vibrato.depth > 0 && t >= v.vibrato.delay)
        semis += v.vibrato.depth * std::sin(2 * kPi * v.vibrato.rate * (t - v.vibrato.delay));
      if (!v.arpeggio.steps.empty())
        semis += v.arpeggio.steps[size_t(t / v.arpeggio.step) % v.arpeggio.steps.size()];
      osc_.step = stepFor(hertz_ * std::exp2(semis / 12.0));
    }
    if (v.lowpass > 0) {
      double cutoff = v.lowpass * std::pow(v.lowpassTo / v.lowpass, t / seconds_);
      osc_.filterCoeff = 1.0 - std::exp(-2 * kPi * cutoff / rate);
    }
    // The envelope is exact at both ends of each block, so the first and last samples are 0.
    level_ = env_.at(double(block)) * gain_;
    double last = env_.at(double(block + count - 1)) * gain_;
    levelStep_ = count > 1 ? (last - level_) / double(count - 1) : 0.0;
  }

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
  for (; i < size; ++i) peak = std::max(peak, std::fabs(mix[i]));
  for (float lane : lanes) peak = std::max(peak, lane);
  return peak;
}

// The mix is scaled down if its peak would pass the limit.
float pcmScaleFor(float peak) {
  return float((peak > kPeakLimit ? kPeakLimit / peak : 1.0) * 32767.0);
}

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

struct Layer {
  Voice voice;
  double hertz = 0;  // 0: white noise
  double at = 0, duration = 0;
};

Layer parseLayer(const Fields& f, bool timed) {
  Layer layer;
  layer.voice = parseVoice(f);
  if (f.has("pitch"))
    layer.hertz = pitchOf(f, "pitch");
  else if (layer.voice.wave != Wave::Noise)
    f.required("pitch");
  layer.duration = f.requiredNumber("duration", Range{0, kMaxEffectSeconds, true});
  if (timed) layer.at = f.number("at", 0, Range{0, kMaxEffectSeconds});
  if (layer.at + layer.duration + layer.voice.release > kMaxEffectSeconds)
    f.fail("duration", "the sound would last past " + std::to_string(int(kMaxEffectSeconds)) +
                           " s, the longest an effect may be");
  return layer;
}

// With `lengthOnly`, the recipe is read and checked and only its length in samples is given.
Pcm renderEffect(const Json& recipe, const std::string& file, size_t* lengthOnly) {
  std::vector<Layer> layers;
  double volume = 1;
  if (recipe.is_object() && recipe.contains("layers")) {
    Fields top(recipe, "", file, {"about", "volume", "layers"});
    checkAbout(top);
    volume = top.number("volume", 1, kUnit);
    const Json& list = top.array("layers", 1, kMaxLayers);
    for (size_t i = 0; i < list.size(); ++i) {
      Fields f(list[i], pointerJoin(top.where("layers"), i), file,
               withKeys(kVoiceKeys, {"pitch", "duration", "at"}));
      layers.push_back(parseLayer(f, true));
    }
  } else {
    Fields top(recipe, "", file, withKeys(kVoiceKeys, {"about", "pitch", "duration"}));
    checkAbout(top);
    layers.push_back(parseLayer(top, false));
  }

  size_t length = 0;
  for (const Layer& l : layers)
    length = std::max(length, toSamples(l.at + l.duration + l.voice.release));
  if (lengthOnly) {
    *lengthOnly = length;
    return Pcm{};
  }
  std::vector<float> mix(length, 0.0f);
  for (size_t i = 0; i < layers.size(); ++i) {
    const Layer& l = layers[i];
    size_t start = toSamples(l.at);
    size_t gate = toSamples(l.at + l.duration) - start;
    VoiceRender voice(l.voice, l.hertz, gate, l.voice.volume * volume, seedFor(uint32_t(i), 0),
                      mix.size() - start);
    voice.render(voice.length(), mix.data() + start);
  }
  Pcm pcm;
  pcm.samples = toPcm16(mix);
  return pcm;
}

struct Note {
  double beat = 0, beats = 0;
  double hertz = 0;  // 0: rest
};

struct Track {
  Voice instrument;
  double gate = 0.9;
  std::vector<Note> notes;
  double beats = 0;
};

// One notes entry: space-separated words "C4", "F#5:0.5", "r:2" (a rest).
void parseNoteWords(const Json& entry, const std::string& at, const std::string& file,
                    double defaultBeats, std::vector<Note>& notes, double& beat) {
  if (!entry.is_string())
    throw LoadError(
        file, at, "expected a string of notes like \"C4 E4:0.5 r:1\", got " + describeJson(entry));
  std::istringstream words(entry.get<std::string>());
  std::string word;
  int count = 0;
  while (words >> word) {
    ++count;
    std::string where = "word " + std::to_string(count) + " \"" + word + "\": ";
    auto colon = word.find(':');
    std::string name = word.substr(0, colon);
    double beats = defaultBeats;
    if (colon != std::string::npos) {
      std::string text = word.substr(colon + 1);
      char* end = nullptr;
      beats = text.empty() ? 0 : std::strtod(text.c_str(), &end);
      if (text.empty() || *end != '\0' || !(beats > 0 && beats <= 64))
        throw LoadError(file, at, where + "expected a length in beats above 0 and at most 64");
    }
    Note note{beat, beats, 0};
    if (name != "r") {
      int midi = parseNoteName(name);
      if (midi < 0) throw LoadError(file, at, where + kNoteHint + " or \"r\" for a rest");
      note.hertz = midiToHertz(midi);
    }
    notes.push_back(note);
    beat += beats;
  }
  if (count == 0) throw LoadError(file, at, "expected at least one note");
}

Track parseTrack(const Json& value, const std::string& at, const std::string& file) {
  Fields f(value, at, file, {"instrument", "notes", "length", "repeat"});
  Track track;
  Fields inst(f.required("instrument"), f.where("instrument"), file,
              withKeys(kVoiceKeys, {"gate"}));
  track.instrument = parseVoice(inst);
  track.gate = inst.number("gate", 0.9, Range{0, 1, true});
  double defaultBeats = f.number("length", 1, Range{0, 64, true});
  int repeat = f.integer("repeat", 1, 1, 64);
  const Json& entries = f.array("notes", 1, 4096);
  std::vector<Note> once;
  double beat = 0;
  for (size_t i = 0; i < entries.size(); ++i)
    parseNoteWords(entries[i], pointerJoin(f.where("notes"), i), file, defaultBeats, once, beat);
  if (once.size() * size_t(repeat) > kMaxNotesPerTrack)
    f.fail("notes", "a track may play at most " + std::to_string(kMaxNotesPerTrack) +
                        " notes and rests, repeats included");
  for (int r = 0; r < repeat; ++r)
    for (Note n : once) {
      n.beat += r * beat;
      track.notes.push_back(n);
    }
  track.beats = beat * repeat;
  return track;
}

// A piece parsed and checked: what every render of it shares. The voices of a render point into
// `tracks`, so a piece stays where it is made.
struct MusicPiece {
  std::vector<Track> tracks;
  double volume = 1, secondsPerBeat = 0, loopEnd = 0;
  size_t startSample = 0, endSample = 0;
  size_t mixLength = 0;  // where the last release may end at the latest
  size_t ringEnd = 0;    // where the last note heard falls silent (at least the loop's end)

  size_t sampleAt(double beat) const { return toSamples(beat * secondsPerBeat); }
  bool plays(const Note& n) const { return n.hertz != 0 && n.beat < loopEnd; }
  // The stretch from the loop's start that what rings past the loop's end is folded onto.
  size_t foldLength() const { return std::min(endSample - startSample, ringEnd - endSample); }
};

struct Sounding {
  size_t start;
  VoiceRender voice;
};
struct TrackCursor {
  size_t next = 0;                 // the next note to bring in
  std::vector<Sounding> sounding;  // in the track's order
};

}  // namespace

// What playing a piece as it is made needs besides its notes: the scale of its mix, the samples
// of the stretch its ring-out folds onto, and the notes sounding where the loop's first window
// starts, so going round the loop does not mix the piece from its beginning again.
class MusicPlan {
 public:
  std::shared_ptr<const MusicPiece> piece;
  float scale = 0;
  std::vector<int16_t> fold;  // the piece's samples from its loop's start, the ring-out in
  std::vector<TrackCursor> loopCursors;
  size_t loopWindow = 0;
};

// A piece rendered a few notes at a time: the same samples whether it is rendered in one go, in
// slices, or played as it is made. It is mixed a short window at a time, each sample of a window
// summed from every note sounding there in the recipe's order, so it adds up exactly as a mix of
// the whole piece would. Only the stretch from the loop's start that the ring past the loop's end
// folds onto stays unconverted until that fold is in.
class MusicRender {
 public:
  // Parses and checks the piece; with `lengthOnly` it only measures it (and renders nothing).
  // With `planOnly` it makes what a stream of it needs (plan()) instead of its samples.
  MusicRender(const Json& recipe, const std::string& file, size_t* lengthOnly,
              bool planOnly = false)
      : mode_(planOnly ? Mode::Plan : Mode::Whole) {
    auto piece = std::make_shared<MusicPiece>();
    MusicPiece& p = *piece;
    Fields top(recipe, "", file, {"about", "tempo", "volume", "loopStart", "loopEnd", "tracks"});
    checkAbout(top);
    double tempo = top.requiredNumber("tempo", Range{0, 400, true});
    p.volume = top.number("volume", 1, kUnit);
    const Json& list = top.array("tracks", 1, kMaxTracks);
    double pieceBeats = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      p.tracks.push_back(parseTrack(list[i], pointerJoin(top.where("tracks"), i), file));
      pieceBeats = std::max(pieceBeats, p.tracks.back().beats);
    }
    p.secondsPerBeat = 60.0 / tempo;
    if (pieceBeats * p.secondsPerBeat > kMaxMusicSeconds)
      top.fail("tracks", "the piece lasts " + std::to_string(int(pieceBeats * p.secondsPerBeat)) +
                             " s; music may last at most " + std::to_string(int(kMaxMusicSeconds)) +
                             " s");
    p.loopEnd = top.number("loopEnd", pieceBeats, Range{0, pieceBeats, true});
    double loopStart = top.number("loopStart", 0, Range{0, pieceBeats});
    p.endSample = p.sampleAt(p.loopEnd);
    p.startSample = p.sampleAt(loopStart);
    if (p.startSample >= p.endSample)
      top.fail(top.has("loopStart") ? "loopStart" : "loopEnd",
               "the loop must start before it ends (it runs from beat " + numberText(loopStart) +
                   " to beat " + numberText(p.loopEnd) + ")");
    if (lengthOnly) {
      *lengthOnly = p.endSample;
      return;
    }
    double longestRelease = 0;
    for (const Track& t : p.tracks) longestRelease = std::max(longestRelease, t.instrument.release);
    p.mixLength = p.sampleAt(pieceBeats) + toSamples(longestRelease) + 1;
    p.ringEnd = p.endSample;
    piece_ = piece;
    for (const Track& t : p.tracks)
      for (const Note& n : t.notes)
        if (p.plays(n)) {
          NoteSpan span = spanOf(t, n);
          p.ringEnd = std::max(
              p.ringEnd, span.start + VoiceRender::lengthOf(t.instrument, span.gate, span.limit));
        }
    if (mode_ == Mode::Whole) samples_.assign(p.endSample, 0);
    window_.assign(std::min(kMixWindow, p.ringEnd), 0.0f);
    foldedOnto_.assign(p.foldLength(), 0.0f);
    cursors_.resize(p.tracks.size());
    startPass(Pass::Hopeful, pcmScaleFor(0));  // the scale of a piece within the limit
  }

  // Plays a planned piece as it is made: read() gives its samples in the order they are heard.
  explicit MusicRender(std::shared_ptr<const MusicPlan> plan)
      : mode_(Mode::Stream), plan_(std::move(plan)), piece_(plan_->piece) {
    window_.assign(std::min(kMixWindow, piece_->endSample), 0.0f);
    heard_.assign(window_.size(), 0);
    cursors_.resize(piece_->tracks.size());
    scale_ = plan_->scale;
    startWindow(0);
  }
  MusicRender(const MusicRender&) = delete;
  MusicRender& operator=(const MusicRender&) = delete;

  // Renders notes until about `samples` samples have been written; true once every note is in.
  bool advance(size_t samples) {
    size_t written = 0;
    while (pass_ != Pass::Done) {
      if (!mixWindow(samples, written)) return false;
      finishWindow();
    }
    return true;
  }

  Pcm finish() {
    advance(std::numeric_limits<size_t>::max());
    Pcm pcm;
    pcm.samples = std::move(samples_);
    pcm.isMusic = true;
    pcm.loopStart = piece_->startSample;
    pcm.loopEnd = piece_->endSample;
    return pcm;
  }

  std::shared_ptr<const MusicPlan> plan() {
    advance(std::numeric_limits<size_t>::max());
    auto plan = std::make_shared<MusicPlan>();
    plan->piece = piece_;
    plan->scale = scale_;
    plan->fold = std::move(fold_);
    plan->loopCursors = std::move(loopCursors_);
    plan->loopWindow = loopWindow_;
    return plan;
  }

  // The next `count` samples heard: from the start to the loop's end, then round the loop when
  // `loop`; fewer only where a piece not looped ends.
  size_t read(int16_t* out, size_t count, bool loop) {
    size_t written = 0;
    while (written < count) {
      if (!mixed_) mixHeardWindow();
      if (position_ < windowEnd_) {
        const size_t n = std::min(count - written, windowEnd_ - position_);
        std::copy_n(heard_.begin() + std::ptrdiff_t(position_ - windowStart_), n, out + written);
        written += n;
        position_ += n;
      } else if (windowEnd_ < piece_->endSample) {
        startWindow(windowEnd_);
      } else if (loop) {
        cursors_ = plan_->loopCursors;
        startWindow(plan_->loopWindow);
        position_ = piece_->startSample;
      } else {
        break;
      }
    }
    return written;
  }
  size_t length() const { return piece_->endSample; }
  const MusicPlan* streamed() const { return plan_.get(); }

 private:
  enum class Mode { Whole, Plan, Stream };

  // The first pass converts as it goes, as if the piece needs no scaling (ours are mixed below
  // the limit); one that turns out louder is rendered once more, scaled to its peak. A plan
  // needs only the first: it keeps the peak, not the samples.
  enum class Pass { Hopeful, Scaled, Done };

  struct NoteSpan {
    size_t start, gate, limit;  // in samples; `limit`: the longest it may ring
  };

  NoteSpan spanOf(const Track& t, const Note& n) const {
    size_t start = piece_->sampleAt(n.beat);
    return {start, piece_->sampleAt(n.beat + n.beats * t.gate) - start, piece_->mixLength - start};
  }

  void startPass(Pass pass, float scale) {
    pass_ = pass;
    scale_ = scale;
    for (TrackCursor& c : cursors_) c = TrackCursor{};
    std::fill(foldedOnto_.begin(), foldedOnto_.end(), 0.0f);
    startWindow(0);
  }

  // A window never spans the loop's end, so each is either heard as it is or folded back.
  void startWindow(size_t from) {
    const MusicPiece& p = *piece_;
    windowStart_ = from;
    windowEnd_ = std::min(from + kMixWindow, from < p.endSample ? p.endSample : p.ringEnd);
    track_ = voice_ = 0;
    mixed_ = false;
    if (mode_ == Mode::Plan && from <= p.startSample && p.startSample < windowEnd_) {
      loopCursors_ = cursors_;
      loopWindow_ = from;
    }
  }

  // Mixes the window's notes until about `budget` samples are written; true once all are in.
  bool mixWindow(size_t budget, size_t& written) {
    while (track_ < piece_->tracks.size()) {
      if (written >= budget) return false;
      if (voice_ == cursors_[track_].sounding.size() && !startNextNote()) {
        ++track_;
        voice_ = 0;
        continue;
      }
      written += renderSounding();
    }
    return true;
  }

  // Brings in the track's next note if it starts inside the window; false when none does.
  bool startNextNote() {
    const Track& t = piece_->tracks[track_];
    TrackCursor& c = cursors_[track_];
    for (; c.next < t.notes.size(); ++c.next) {
      const Note& n = t.notes[c.next];
      if (!piece_->plays(n)) continue;
      NoteSpan span = spanOf(t, n);
      if (span.start >= windowEnd_) return false;
      c.sounding.push_back(
          {span.start,
           VoiceRender(t.instrument, n.hertz, span.gate, t.instrument.volume * piece_->volume,
                       seedFor(uint32_t(track_) + 1, uint32_t(c.next)), span.limit)});
      ++c.next;
      return true;
    }
    return false;
  }

  // Adds the window's part of the track's next sounding note; the samples it rendered.
  size_t renderSounding() {
    std::vector<Sounding>& sounding = cursors_[track_].sounding;
    VoiceRender& voice = sounding[voice_].voice;
    const size_t at = sounding[voice_].start + voice.rendered();
    size_t rendered = voice.render(windowEnd_ - at, window_.data() + (at - windowStart_));
    if (voice.rendered() == voice.length())
      sounding.erase(sounding.begin() + std::ptrdiff_t(voice_));
    else
      ++voice_;
    return rendered;
  }

  void finishWindow() {
    const MusicPiece& p = *piece_;
    const size_t from = windowStart_, to = windowEnd_;
    if (from >= p.endSample) {
      // What rings past the loop's end is heard after the jump back, so it goes in at the start.
      const size_t loopLength = p.endSample - p.startSample;
      for (size_t i = from; i < to; ++i)
        foldedOnto_[(i - p.endSample) % loopLength] += window_[i - from];
    } else {
      const auto [keepFrom, keepTo] = foldedPart();
      convert(window_.data(), keepFrom - from, from);
      if (keepTo > keepFrom)
        std::copy(window_.begin() + std::ptrdiff_t(keepFrom - from),
                  window_.begin() + std::ptrdiff_t(keepTo - from),
                  foldedOnto_.begin() + std::ptrdiff_t(keepFrom - p.startSample));
      convert(window_.data() + (keepTo - from), to - keepTo, keepTo);
    }
    std::fill(window_.begin(), window_.begin() + std::ptrdiff_t(to - from), 0.0f);
    if (to < p.ringEnd) {
      startWindow(to);
      return;
    }
    convert(foldedOnto_.data(), foldedOnto_.size(), p.startSample);
    if (mode_ == Mode::Plan) {
      if (peak_ > kPeakLimit) scale_ = pcmScaleFor(peak_);
      fold_.resize(foldedOnto_.size());
      convertToPcm16(foldedOnto_.data(), foldedOnto_.size(), scale_, fold_.data());
    } else if (pass_ == Pass::Hopeful && peak_ > kPeakLimit) {
      startPass(Pass::Scaled, pcmScaleFor(peak_));
      return;
    }
    pass_ = Pass::Done;
    std::vector<float>().swap(window_);
    std::vector<float>().swap(foldedOnto_);
  }

  // Turns finished mix, from sample `at`, into the piece's samples.
  void convert(const float* mix, size_t size, size_t at) {
    if (pass_ == Pass::Hopeful) {
      peak_ = std::max(peak_, peakOf(mix, size));
      if (mode_ == Mode::Plan || peak_ > kPeakLimit) return;  // the next pass makes these samples
    }
    convertToPcm16(mix, size, scale_, samples_.data() + at);
  }

  // Where in the window (before the loop's end) lies the stretch the ring-out folds onto.
  std::pair<size_t, size_t> foldedPart() const {
    const size_t start = piece_->startSample;
    return {std::clamp(start, windowStart_, windowEnd_),
            std::clamp(start + piece_->foldLength(), windowStart_, windowEnd_)};
  }

  // Mixes the window a stream is at into the samples heard; the fold's come from the plan.
  void mixHeardWindow() {
    size_t written = 0;
    mixWindow(std::numeric_limits<size_t>::max(), written);
    const size_t from = windowStart_, to = windowEnd_, start = piece_->startSample;
    const std::vector<int16_t>& fold = plan_->fold;
    const auto [foldFrom, foldTo] = foldedPart();
    convertToPcm16(window_.data(), foldFrom - from, scale_, heard_.data());
    if (foldTo > foldFrom)
      std::copy(fold.begin() + std::ptrdiff_t(foldFrom - start),
                fold.begin() + std::ptrdiff_t(foldTo - start),
                heard_.begin() + std::ptrdiff_t(foldFrom - from));
    convertToPcm16(window_.data() + (foldTo - from), to - foldTo, scale_,
                   heard_.data() + (foldTo - from));
    std::fill(window_.begin(), window_.begin() + std::ptrdiff_t(to - from), 0.0f);
    mixed_ = true;
  }

  Mode mode_;
  std::shared_ptr<const MusicPlan> plan_;  // a stream's
  std::shared_ptr<const MusicPiece> piece_;
  std::vector<int16_t> samples_;   // Whole: the piece's samples
  std::vector<float> window_;      // the mix of [windowStart_, windowEnd_)
  std::vector<float> foldedOnto_;  // the mix from the loop's start, until the fold is in
  std::vector<TrackCursor> cursors_;
  Pass pass_ = Pass::Hopeful;
  float scale_ = 0, peak_ = 0;
  size_t windowStart_ = 0, windowEnd_ = 0;
  size_t track_ = 0, voice_ = 0;  // the next to render in the window
  // Plan: what the plan is made of.
  std::vector<int16_t> fold_;
  std::vector<TrackCursor> loopCursors_;
  size_t loopWindow_ = 0;
  // Stream: the samples of the window mixed last, and the next one to be heard.
  std::vector<int16_t> heard_;
  bool mixed_ = false;
  size_t position_ = 0;
};

MusicStream::MusicStream(std::shared_ptr<const MusicPlan> plan)
    : render_(std::make_unique<MusicRender>(std::move(plan))) {}
MusicStream::~MusicStream() = default;

size_t MusicStream::read(int16_t* out, size_t count, bool loop) {
  return render_->read(out, count, loop);
}

size_t MusicStream::length() const {
  return render_->length();
}

const MusicPlan* MusicStream::plan() const {
  return render_->streamed();
}

namespace {

Pcm renderMusic(const Json& recipe, const std::string& file, size_t* lengthOnly) {
  MusicRender piece(recipe, file, lengthOnly);
  if (lengthOnly) return Pcm{};
  return piece.finish();
}

bool isMusic(const Json& recipe) {
  return recipe.is_object() && (recipe.contains("tempo") || recipe.contains("tracks"));
}

}  // namespace

std::shared_ptr<const MusicPlan> planMusic(const Json& recipe, const std::string& file) {
  if (!isMusic(recipe))
    throw LoadError(file, "", "expected a piece of music (with \"tempo\" and \"tracks\")");
  return MusicRender(recipe, file, nullptr, true).plan();
}

Pcm renderSound(const Json& recipe, const std::string& file) {
  return isMusic(recipe) ? renderMusic(recipe, file, nullptr) : renderEffect(recipe, file, nullptr);
}

double soundSeconds(const Json& recipe, const std::string& file) {
  size_t length = 0;
  if (isMusic(recipe))
    renderMusic(recipe, file, &length);
  else
    renderEffect(recipe, file, &length);
  return double(length) / kSynthRate;
}

namespace {

// Makes something once, whichever thread asks first; the others wait for it. A failure is kept
// and thrown to every asker. `done` (when given) is set either way.
template <class Make>
void makeOnce(std::once_flag& once, std::atomic<bool>* done, std::exception_ptr& failure,
              Make make) {
  std::call_once(once, [&] {
    try {
      make();
    } catch (...) {
      failure = std::current_exception();
    }
    if (done) *done = true;
  });
  if (failure) std::rethrow_exception(failure);
}

}  // namespace

std::shared_ptr<SoundBank::Entry> SoundBank::entry(const std::string& rel) {
  std::lock_guard<std::mutex> lock(lock_);
  auto& slot = cache_[rel];
  if (!slot) slot = std::make_shared<Entry>();
  return slot;
}

Json SoundBank::recipe(const std::string& rel) const {
  assets_.requireFile(rel, assets_.shownName(rel), "");
  return assets_.readJson(rel);
}

const Pcm& SoundBank::get(const std::string& rel) {
  std::shared_ptr<Entry> held = entry(rel);  // kept while a worker renders, whatever is released
  Entry& e = *held;
  // One thread renders a clip; another asking for it meanwhile waits for the same samples.
  makeOnce(e.rendered, &e.ready, e.failure,
           [&] { e.pcm = renderSound(recipe(rel), assets_.shownName(rel)); });
  return e.pcm;
}

double SoundBank::seconds(const std::string& rel) {
  std::shared_ptr<Entry> held = entry(rel);
  Entry& e = *held;
  if (e.ready) return get(rel).seconds();
  makeOnce(e.measured, nullptr, e.measureFailure, [&] {
    Json r = recipe(rel);
    e.music = isMusic(r);
    e.seconds = soundSeconds(r, assets_.shownName(rel));
  });
  return e.seconds;
}

bool SoundBank::music(const std::string& rel) {
  seconds(rel);
  std::shared_ptr<Entry> held = entry(rel);
  Entry& e = *held;
  return e.ready ? e.pcm.isMusic : e.music;
}

bool SoundBank::renderSome(const std::string& rel, size_t samples) {
  std::shared_ptr<Entry> held = entry(rel);
  Entry& e = *held;
  if (e.ready) return true;
  if (!music(rel)) {
    get(rel);  // a sound is short: rendered at once
    return true;
  }
  if (!e.slices)
    e.slices = std::make_shared<MusicRender>(recipe(rel), assets_.shownName(rel), nullptr);
  if (!e.slices->advance(samples)) return false;
  std::call_once(e.rendered, [&] {
    e.pcm = e.slices->finish();
    e.ready = true;
  });
  e.slices.reset();
  return true;
}

std::shared_ptr<const MusicPlan> SoundBank::plan(const std::string& rel) {
  std::shared_ptr<Entry> held = entry(rel);
  Entry& e = *held;
  makeOnce(e.planOnce, &e.planReady, e.planFailure,
           [&] { e.plan = planMusic(recipe(rel), assets_.shownName(rel)); });
  return e.plan;
}

bool SoundBank::planned(const std::string& rel) {
  std::lock_guard<std::mutex> lock(lock_);
  auto found = cache_.find(rel);
  return found != cache_.end() && found->second->planReady && !found->second->planFailure;
}

bool SoundBank::rendered(const std::string& rel) {
  std::lock_guard<std::mutex> lock(lock_);
  auto found = cache_.find(rel);
  return found != cache_.end() && found->second->ready && !found->second->failure;
}

void SoundBank::releaseMusic(const std::function<bool(const Pcm&)>& keep) {
  std::lock_guard<std::mutex> lock(lock_);
  for (auto it = cache_.begin(); it != cache_.end();) {
    const Entry& e = *it->second;
    bool idle = e.ready && !e.failure && e.pcm.isMusic && !keep(e.pcm);
    it = idle ? cache_.erase(it) : std::next(it);
  }
}

void SoundBank::clear() {
  std::lock_guard<std::mutex> lock(lock_);
  cache_.clear();
}

}  // namespace gu
