/*
 * Turns recipe JSON into the numbers the synthesis runs on: note names and Hz values into pitches,
 * and the keys of an instrument or effect layer into a Voice. The caller builds the JsonObject
 * with voiceKeys() plus its own extra keys, then parseVoice reads the shared part and leaves the
 * extras to the caller. Values left out get defaults that switch their feature off or leave the
 * sound unchanged.
 */
#include "platform/audio/synth_recipe.h"

#include <cmath>

namespace gu::synth {

// Equal temperament around note 69 at 440 Hz, twelve steps to a doubling: 57 gives 220 Hz and 81
// gives 880 Hz.
double midiToHertz(int midi) {
  return 440.0 * std::exp2((midi - 69) / 12.0);
}

// Adds the semitone within the octave to the octave's base: "Bb3" is 11 - 1 = 10 over 12 * (3 +
// 1), so 58. Accidentals may cross an octave, as "Cb4" gives 59, the same as "B3". The lowest
// name, "Cb0", gives 11, so -1 can't be mistaken for a note.
int parseNoteName(const std::string& text) {
  static const int kSemitoneOf[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (text.size() < 2 || text.size() > 3 || text[0] < 'A' || text[0] > 'G') return -1;
  int semitone = kSemitoneOf[text[0] - 'A'];
  size_t i = 1;
  if (text[i] == '#')
    ++semitone, ++i;
  else if (text[i] == 'b')
    --semitone, ++i;
  // The octave must be the last character, so "C#" and "C44" are both turned down here.
  if (i + 1 != text.size() || text[i] < '0' || text[i] > '8') return -1;
  return 12 * (text[i] - '0' + 1) + semitone;
}

double pitchOf(const JsonObject& f, const std::string& key) {
  JsonValue pitch = f.value(key);
  const Json& v = pitch.json();
  if (v.is_number()) {
    double hz = v.get<double>();
    if (!kHertz.holds(hz)) pitch.refuse("a pitch in Hz " + kHertz.describe());
    return hz;
  }
  int midi = v.is_string() ? parseNoteName(v.get<std::string>()) : -1;
  if (midi < 0) f.fail(key, std::string(kNoteHint) + ", got " + describeJson(v));
  return midiToHertz(midi);
}

const std::vector<std::string>& voiceKeys() {
  static const std::vector<std::string> keys = {"wave",    "duty",     "attack",  "decay",
                                                "sustain", "release",  "volume",  "slide",
                                                "vibrato", "arpeggio", "lowpass", "lowpassTo"};
  return keys;
}

std::vector<std::string> withKeys(std::vector<std::string> keys,
                                  std::initializer_list<const char*> more) {
  keys.insert(keys.end(), more.begin(), more.end());
  return keys;
}

void checkAbout(const JsonObject& f) {
  if (f.has("about")) f.string("about");
}

namespace {

Wave parseWave(const JsonObject& f) {
  std::string name = f.value("wave").choice({"square", "triangle", "saw", "sine", "noise"});
  if (name == "square") return Wave::Square;
  if (name == "triangle") return Wave::Triangle;
  if (name == "saw") return Wave::Saw;
  if (name == "sine") return Wave::Sine;
  return Wave::Noise;
}

}  // namespace

Voice parseVoice(const JsonObject& f) {
  Voice v;
  v.wave = parseWave(f);
  // Checks that the key is present, not its value, since v.duty gets a default for every wave.
  if (f.has("duty") && v.wave != Wave::Square) f.fail("duty", "only a square wave has a duty");
  v.duty = f.number("duty", 0.5, NumberRange{0, 1, true, true});
  v.attack = f.number("attack", 0, kSeconds);
  v.decay = f.number("decay", 0, kSeconds);
  v.sustain = f.number("sustain", 1, kUnit);
  v.release = f.number("release", 0, kSeconds);
  v.volume = f.number("volume", 1, kUnit);
  v.slide = f.number("slide", 0, kSemitones);
  if (f.has("vibrato")) {
    JsonObject vib(f.raw("vibrato"), f.where("vibrato"), f.file(), {"rate", "depth", "delay"});
    v.vibrato.rate = vib.requiredNumber("rate", NumberRange{0, 50, true});
    v.vibrato.depth = vib.requiredNumber("depth", NumberRange{0, 12});
    v.vibrato.delay = vib.number("delay", 0, kSeconds);
  }
  if (f.has("arpeggio")) {
    JsonObject arp(f.raw("arpeggio"), f.where("arpeggio"), f.file(), {"steps", "step"});
    for (const JsonValue& step : arp.value("steps").elements(1, 16))
      v.arpeggio.steps.push_back(step.number(kSemitones));
    // VoiceRender divides the time by this to pick a step, so it must not be zero.
    v.arpeggio.step = arp.requiredNumber("step", NumberRange{0, 10, true});
  }
  // The default 0 lies outside kHertz on purpose: it marks a voice without a filter.
  v.lowpass = f.number("lowpass", 0, kHertz);
  if (f.has("lowpassTo") && !f.has("lowpass"))
    f.fail("lowpassTo", "a filter sweep needs \"lowpass\" to start from");
  // Defaulting to the start frequency makes the sweep's ratio 1, which holds the cutoff still.
  v.lowpassTo = f.number("lowpassTo", v.lowpass, kHertz);
  return v;
}

}  // namespace gu::synth
