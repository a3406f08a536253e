#pragma once
// What a sound recipe says of a voice (docs/sounds.md): its wave, envelope, pitch moves and
// filter, read strictly. Shared by the effects and the music's instruments.
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/assets/json_object.h"

namespace gu::synth {

inline constexpr NumberRange kSeconds{0, 10};
inline constexpr NumberRange kUnit{0, 1};
inline constexpr NumberRange kSemitones{-48, 48};
inline constexpr NumberRange kHertz{20, 20000};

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

double midiToHertz(int midi);
// "C4", "F#5", "Bb3" -> MIDI note number; -1 when the text is no note name.
int parseNoteName(const std::string& text);
inline constexpr const char* kNoteHint =
    "expected a note name like \"C4\", \"F#5\" or \"Bb3\" (octaves 0 to 8)";
// A pitch in Hz or a note name.
double pitchOf(const JsonObject& f, const std::string& key);

// The keys of a voice, and those keys with more of a recipe's own.
const std::vector<std::string>& voiceKeys();
std::vector<std::string> withKeys(std::vector<std::string> keys,
                                  std::initializer_list<const char*> more);
// "about" is a line for whoever edits the recipe; the game never reads it.
void checkAbout(const JsonObject& f);
Voice parseVoice(const JsonObject& f);

}  // namespace gu::synth
