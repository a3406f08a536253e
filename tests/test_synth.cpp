/*
 * Renders small JSON sound recipes and checks the samples that come out: length, loop points,
 * level, pitch, silence at note edges, and the errors for malformed recipes. Recipes with a tempo
 * and tracks are music counted in beats; the others are effects timed in seconds. The results are
 * measured with a few helpers for peak, RMS, cycles and checksum. One list of looping pieces feeds
 * two tests, the first comparing checksums of the mix and the second comparing a stream made from
 * a plan with the rendered samples. A fixture with a temporary asset directory covers the caching
 * bank, and the last test goes through the game's own recipes.
 */
#include "platform/audio/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/assets/load_error.h"

namespace gu {
namespace {

namespace fs = std::filesystem;

// The largest value of a signed 16-bit sample; the level limits below are fractions of it.
constexpr int kFullScale = 32767;

// The second argument is the name that a LoadError would carry.
Pcm render(const std::string& recipe) {
  return renderSound(Json::parse(recipe), "test.json");
}

// Rounds to the nearest sample instead of cutting off, because lengths are compared for exact
// equality. At 44100 samples a second, 0.35 s gives 15435.
size_t samplesFor(double seconds) {
  return size_t(std::llround(seconds * kSynthRate));
}

// The largest magnitude in [from, to). Both ends are clamped to the sound's length, so the
// defaults cover all of it, and a range past the end is empty and gives 0. The magnitude is taken
// as an int because that of -32768 does not fit in 16 bits.
int peakOf(const Pcm& pcm, size_t from = 0, size_t to = SIZE_MAX) {
  const size_t end = std::min(to, pcm.samples.size());
  int peak = 0;
  for (auto it = pcm.samples.begin() + std::min(from, end); it != pcm.samples.begin() + end; ++it)
    peak = std::max(peak, std::abs(int(*it)));
  return peak;
}

// Unlike peakOf this does not clamp: the caller must keep from < to and to within the samples. An
// empty range would divide zero by zero. The product is taken in double, so long loud sounds
// cannot overflow the sum.
double rmsOf(const Pcm& pcm, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(pcm.samples[i]) * pcm.samples[i];
  return std::sqrt(sum / double(to - from));
}

// Rising zero crossings: the number of cycles a tone went through.
int cyclesOf(const Pcm& pcm) {
  // A step from below zero to zero or above counts once. A sound that starts at zero and rises
  // does not count its first rise, one reason why the pitch test allows a few cycles of
  // difference.
  int cycles = 0;
  for (size_t i = 1; i < pcm.samples.size(); ++i)
    if (pcm.samples[i - 1] < 0 && pcm.samples[i] >= 0) ++cycles;
  return cycles;
}

// Shared by the effect and the music test; seconds is the expected length of the whole result.
struct LengthCase {
  const char* name;
  const char* recipe;
  double seconds;
};

TEST(SynthEffect, LastsUntilItsLastLayerHasReleased) {
  // The length is the latest end of any layer, where an end is start + duration + release. The
  // late layer ends at 0.5 + 0.2 + 0.3 = 1.0 s; in the last case the first layer ends at 0.1 + 2.0
  // = 2.1 s, long after the second at 0.7 s. Attack and decay add nothing: 0.1 + 0.05 gives 0.15 s
  // despite an attack of 0.3.
  const LengthCase cases[] = {
      {"held then released",
       R"({"wave": "square", "pitch": "C5", "duration": 0.25, "release": 0.1})", 0.35},
      {"no release", R"({"wave": "saw", "pitch": "A3", "duration": 0.2})", 0.2},
      {"attack longer than the note does not stretch it",
       R"({"wave": "sine", "pitch": "A4", "attack": 0.3, "decay": 0.2, "duration": 0.1,
           "release": 0.05})",
       0.15},
      {"white noise needs no pitch", R"({"wave": "noise", "duration": 0.05})", 0.05},
      {"a late layer sets the end",
       R"({"layers": [{"wave": "sine", "pitch": "C5", "duration": 0.1, "release": 0.1},
                      {"wave": "sine", "pitch": "E5", "at": 0.5, "duration": 0.2,
                       "release": 0.3}]})",
       1.0},
      {"a long first layer sets the end",
       R"({"layers": [{"wave": "sine", "pitch": "C5", "duration": 0.1, "release": 2.0},
                      {"wave": "sine", "pitch": "E5", "at": 0.5, "duration": 0.2}]})",
       2.1},
  };
  for (const auto& c : cases) {
    Pcm pcm = render(c.recipe);
    EXPECT_EQ(pcm.samples.size(), samplesFor(c.seconds)) << c.name;
    EXPECT_FALSE(pcm.isMusic) << c.name;
    EXPECT_EQ(pcm.sampleRate, kSynthRate) << c.name;
  }
}

TEST(SynthMusic, LastsItsLongestTrackInBeatsAtTheTempo) {
  // Seconds are beats * 60 / tempo. In the second case the default length is half a beat, so C4,
  // D4, r:1 and E4:2 make 0.5 + 0.5 + 1 + 2 = 4 beats, about 2.67 s at 90 bpm. The strings of one
  // track follow each other. A release adds nothing here, unlike in an effect, because a longer
  // piece would put the loop off the beat.
  const LengthCase cases[] = {
      {"four beats at 120 bpm",
       R"({"tempo": 120, "tracks": [{"instrument": {"wave": "square"},
           "notes": ["C4 D4 E4 F4"]}]})",
       2.0},
      {"default length, explicit lengths and rests at 90 bpm",
       R"({"tempo": 90, "tracks": [{"instrument": {"wave": "square"}, "length": 0.5,
           "notes": ["C4 D4 r:1", "E4:2"]}]})",
       4 * 60.0 / 90},
      {"repeat plays the notes again",
       R"({"tempo": 150, "tracks": [{"instrument": {"wave": "triangle"}, "repeat": 3,
           "notes": ["C4 G4"]}]})",
       6 * 60.0 / 150},
      {"the longer of two tracks",
       R"({"tempo": 120, "tracks": [
           {"instrument": {"wave": "square"}, "notes": ["C4 D4 E4 F4"]},
           {"instrument": {"wave": "sine"}, "notes": ["C3:6"]}]})",
       3.0},
      {"a release ringing past the end does not lengthen the loop",
       R"({"tempo": 120, "tracks": [{"instrument": {"wave": "sine", "release": 1.5},
           "notes": ["C4 D4 E4 F4"]}]})",
       2.0},
  };
  for (const auto& c : cases) {
    Pcm pcm = render(c.recipe);
    EXPECT_EQ(pcm.samples.size(), samplesFor(c.seconds)) << c.name;
    EXPECT_TRUE(pcm.isMusic) << c.name;
    // Without loop points in the recipe the whole piece is the loop.
    EXPECT_EQ(pcm.loopStart, 0u) << c.name;
    EXPECT_EQ(pcm.loopEnd, pcm.samples.size()) << c.name;
  }
}

// All tracks play the same notes at full volume and with no gap between them, so their waves add
// up as far as they can.
std::string manyLoudTracks(const char* wave, int count) {
  Json tracks = Json::array();
  for (int i = 0; i < count; ++i)
    tracks.push_back(
        {{"instrument", {{"wave", wave}, {"volume", 1}, {"gate", 1}}}, {"notes", {"C3 C3 G3:2"}}});
  return Json{{"tempo", 120}, {"tracks", tracks}}.dump();
}

// The same for an effect: no layer has an "at", so they all sound together from the start.
std::string manyLoudLayers(const char* wave, int count) {
  Json layers = Json::array();
  for (int i = 0; i < count; ++i)
    layers.push_back({{"wave", wave}, {"pitch", "A2"}, {"duration", 0.2}, {"volume", 1}});
  return Json{{"layers", layers}}.dump();
}

TEST(SynthLevel, LoudMixesAreScaledToStayBelowFullScale) {
  // Sixteen is the most layers or tracks a recipe may have, as the error cases below show, so
  // these are the largest mixes possible by count.
  const std::pair<const char*, std::string> cases[] = {
      {"16 square tracks in unison", manyLoudTracks("square", 16)},
      {"16 saw tracks in unison", manyLoudTracks("saw", 16)},
      {"16 noise layers", manyLoudLayers("noise", 16)},
      {"16 square layers in unison", manyLoudLayers("square", 16)},
  };
  for (const auto& [name, recipe] : cases) {
    Pcm pcm = render(recipe);
    int peak = peakOf(pcm);
    // Together with the lower bound this puts the peak between 26213 and 29490: loud mixes are
    // brought down to just under the limit.
    EXPECT_LT(peak, int(0.9 * kFullScale)) << name;
    // Scaled, not silenced or squashed into nothing.
    EXPECT_GT(peak, int(0.8 * kFullScale)) << name;
  }
}

TEST(SynthLevel, QuietSoundsKeepTheirLevel) {
  Pcm pcm = render(R"({"wave": "sine", "pitch": "A4", "duration": 0.5, "volume": 0.25})");
  // A quarter of full scale is about 8192, with 328 allowed either way. The level must be neither
  // lowered by the limiter nor raised to fill the range.
  EXPECT_NEAR(peakOf(pcm), 0.25 * kFullScale, 0.01 * kFullScale);
}

TEST(SynthRender, TheSameRecipeGivesTheSameSamples) {
  // The recipes bring in noise, with and without a pitch, along with filters, vibrato, slide and
  // arpeggio. Noise is the part most easily made different from run to run, so it must come from a
  // generator that starts the same way for each render.
  const char* recipes[] = {
      R"({"layers": [{"wave": "noise", "duration": 0.3, "lowpass": 900, "lowpassTo": 4000},
                     {"wave": "noise", "pitch": "C3", "at": 0.1, "duration": 0.3,
                      "vibrato": {"rate": 7, "depth": 5}},
                     {"wave": "square", "duty": 0.2, "pitch": "E4", "duration": 0.2,
                      "slide": -7, "arpeggio": {"steps": [0, 3, 7], "step": 0.02}}]})",
      R"({"tempo": 140, "tracks": [
          {"instrument": {"wave": "noise", "decay": 0.05, "sustain": 0}, "length": 0.5,
           "repeat": 4, "notes": ["C8 C8 C6 C8"]},
          {"instrument": {"wave": "saw", "lowpass": 800}, "notes": ["A2 E2 A2 G2"]}]})",
  };
  for (const char* recipe : recipes) {
    Pcm first = render(recipe);
    Pcm second = render(recipe);
    ASSERT_FALSE(first.samples.empty()) << recipe;
    // Without this, two silent renders would pass as equal.
    EXPECT_GT(peakOf(first), 1000) << recipe;
    EXPECT_TRUE(first.samples == second.samples) << recipe;
  }
}

TEST(SynthRender, NoiseLayersAreNotCopiesOfEachOther) {
  // Quiet enough that the limiter stays out of the way.
  Pcm pair = render(R"({"layers": [{"wave": "noise", "duration": 0.2, "volume": 0.2},
                                   {"wave": "noise", "duration": 0.2, "volume": 0.2}]})");
  // The same layer alone, at the same volume, is the yardstick for the pair.
  Pcm one = render(R"({"wave": "noise", "duration": 0.2, "volume": 0.2})");
  // Two copies of one noise would sum to twice its level; independent noises to about sqrt(2)
  // times.
  double ratio = rmsOf(pair, 0, pair.samples.size()) / rmsOf(one, 0, one.samples.size());
  // The ratio must lie between about 1.26 and 1.56. Two identical layers would give 2, well
  // outside.
  EXPECT_NEAR(ratio, std::sqrt(2.0), 0.15);
}

// For a sound of one second the number of cycles equals the frequency in Hz.
struct PitchCase {
  const char* name;
  const char* recipe;
  double cycles;  // over the whole sound
};

TEST(SynthPitch, NotesSlidesAndArpeggiosPlayTheRightFrequencies) {
  // The arpeggio spends four quarters of a second on 440, 880, 440 and 880 Hz, 660 on average. The
  // two music notes last one second each at 60 bpm, so 440 + 880 = 1320 cycles over two seconds.
  // The slide follows 440 * 2^t, which adds up to about 635 cycles in its second.
  const PitchCase cases[] = {
      {"A4 is 440 Hz", R"({"wave": "sine", "pitch": "A4", "duration": 1})", 440},
      {"C4", R"({"wave": "sine", "pitch": "C4", "duration": 1})", 261.63},
      {"a sharp", R"({"wave": "sine", "pitch": "F#5", "duration": 1})", 739.99},
      {"a flat", R"({"wave": "sine", "pitch": "Bb3", "duration": 1})", 233.08},
      {"octave 0", R"({"wave": "triangle", "pitch": "C0", "duration": 1})", 16.35},
      {"a pitch in Hz", R"({"wave": "sine", "pitch": 1000, "duration": 1})", 1000},
      // A slide up an octave averages 1/ln(2) times the start frequency.
      {"slide up an octave", R"({"wave": "sine", "pitch": "A4", "duration": 1, "slide": 12})",
       440 / std::log(2.0)},
      {"arpeggio to the octave",
       R"({"wave": "sine", "pitch": "A4", "duration": 1,
           "arpeggio": {"steps": [0, 12], "step": 0.25}})",
       660},
      {"music notes",
       R"({"tempo": 60, "tracks": [{"instrument": {"wave": "sine", "gate": 1},
           "notes": ["A4 A5"]}]})",
       1320},
  };
  for (const auto& c : cases) {
    Pcm pcm = render(c.recipe);
    // Three cycles of slack absorb fractions at the ends and crossings lost to the fade at the
    // edges.
    EXPECT_NEAR(cyclesOf(pcm), c.cycles, 3) << c.name;
  }
}

TEST(SynthEdges, NotesStartAndEndAtSilence) {
  // A square wave with no attack or release would jump straight to full level.
  Pcm effect = render(R"({"wave": "square", "pitch": "C4", "duration": 0.1})");
  // front() and back() need a sample to look at, and the ten-sample window below needs a sound
  // much longer than itself.
  ASSERT_GT(effect.samples.size(), 100u);
  EXPECT_LE(std::abs(effect.samples.front()), 100);
  EXPECT_LE(std::abs(effect.samples.back()), 100);
  // The first ten samples stay under a fifth of the peak. This shows a ramp and not merely a
  // single quiet first sample.
  EXPECT_LT(peakOf(effect, 0, 10), 0.2 * peakOf(effect));

  // Back-to-back held notes: the level dips to silence at every note boundary.
  Pcm music = render(R"({"tempo": 120, "tracks": [
      {"instrument": {"wave": "square", "gate": 1}, "notes": ["C4 E4 G4 C5"]}]})");
  // One beat at 120 bpm is half a second, 22050 samples, so note n begins at sample n * beat.
  const size_t beat = samplesFor(0.5);
  // Starts at 1 because the boundaries of interest lie between two notes. Both neighbours are
  // checked: the last sample of the old note and the first of the new one.
  for (size_t n = 1; n < 4; ++n) {
    EXPECT_LE(std::abs(music.samples[n * beat - 1]), 100) << "before note " << n;
    EXPECT_LE(std::abs(music.samples[n * beat]), 100) << "at note " << n;
    // The notes must still be loud between the dips, otherwise silence throughout would satisfy
    // the two checks above.
    EXPECT_GT(peakOf(music, n * beat, (n + 1) * beat), 10000) << "note " << n;
  }
}

TEST(SynthLoop, LoopPointsLandOnTheirBeats) {
  // The rest covers beats 0 to 2, A4 beats 2 to 6 and C5 beats 6 to 8, so C5 falls wholly after
  // the loop's end.
  Pcm pcm = render(R"({"tempo": 100, "loopStart": 2, "loopEnd": 6, "tracks": [
      {"instrument": {"wave": "square", "gate": 1}, "notes": ["r:2 A4:4 C5:2"]}]})");
  // A beat lasts 0.6 s at tempo 100, which puts the loop from 1.2 s to 3.6 s, or samples 52920 to
  // 158760.
  const size_t start = samplesFor(2 * 0.6), end = samplesFor(6 * 0.6);
  EXPECT_EQ(pcm.loopStart, start);
  EXPECT_EQ(pcm.loopEnd, end);
  // Nothing after the loop's end is ever heard, so it is not kept.
  EXPECT_EQ(pcm.samples.size(), end);
  // The intro is the rest; the note starts exactly at the loop start.
  EXPECT_EQ(peakOf(pcm, 0, start), 0);
  // Sound has to appear within 10 ms of the loop start, so the note is not late; the silence
  // checked above shows that it is not early.
  EXPECT_GT(peakOf(pcm, start, start + samplesFor(0.01)), 1000);

  // The note after the loop's end leaves no trace inside the loop.
  Pcm withoutLastNote = render(R"({"tempo": 100, "loopStart": 2, "loopEnd": 6, "tracks": [
      {"instrument": {"wave": "square", "gate": 1}, "notes": ["r:2 A4:4 r:2"]}]})");
  // The second recipe puts a rest of the same length in place of C5. Exact equality also rules out
  // an effect on the overall scaling: a note that is not heard must not make the rest quieter.
  EXPECT_TRUE(pcm.samples == withoutLastNote.samples);
}

TEST(SynthLoop, WhatRingsAtTheEndIsHeardAfterTheJumpBack) {
  // The piece lasts 2 s. A4 sounds from 1.5 s to the end, and its release of 0.5 s is folded back
  // onto the first half second, over the opening rest.
  Pcm pcm = render(R"({"tempo": 120, "tracks": [
      {"instrument": {"wave": "sine", "gate": 1, "release": 0.5}, "notes": ["r:3 A4"]}]})");
  const size_t window = samplesFor(0.01);
  const size_t n = pcm.samples.size();
  // The piece opens with a rest, but the last note's release carries on over the loop.
  double atEnd = rmsOf(pcm, n - window, n);
  double atStart = rmsOf(pcm, 0, window);
  EXPECT_GT(atEnd, 1000);
  // Right after the jump the release has hardly begun to fade, so the level may not fall below
  // half of what it was before the end.
  EXPECT_GT(atStart, 0.5 * atEnd);
  // Between the folded release, over at 0.5 s, and the note at 1.5 s the rest must be truly
  // silent. The window keeps 0.1 s away from both.
  EXPECT_EQ(peakOf(pcm, samplesFor(0.6), samplesFor(1.4)), 0);
}

// FNV-1a over the samples' bytes, low byte first.
uint64_t checksumOf(const std::vector<int16_t>& samples) {
  // The 64-bit offset basis. The hash relies on unsigned arithmetic wrapping round, which the
  // language defines.
  uint64_t hash = 14695981039346656037ull;
  for (int16_t sample : samples)
    for (int shift : {0, 8}) {
      // Converting to uint16_t first keeps the shift free of sign bits: -2 becomes 0xFFFE and
      // gives the bytes 0xFE and 0xFF. Fixing the byte order makes the checksum the same on any
      // machine.
      hash ^= (uint16_t(sample) >> shift) & 0xFFu;
      hash *= 1099511628211ull;
    }
  return hash;
}

// The expected length and checksum of one piece. A checksum of 0 marks a piece that the checksum
// test skips and the stream test still plays.
struct WholeMixCase {
  const char* name;
  Json recipe;
  size_t samples;
  uint64_t checksum;
};

// Pieces with every way a loop can go: shipped ones and made-up ones.
std::vector<WholeMixCase> wholeMixCases() {
  // The loop starts mid-piece; notes and releases ring past its end (one for several beats), and
  // a note after it is never heard.
  const Json midLoop = Json::parse(R"({"tempo": 120, "loopStart": 2, "loopEnd": 6, "tracks": [
      {"instrument": {"wave": "square", "duty": 0.3, "release": 0.4,
                      "vibrato": {"rate": 6, "depth": 0.3, "delay": 0.1}},
       "notes": ["C5 E5 G5 C6:4 D6"]},
      {"instrument": {"wave": "saw", "lowpass": 400, "lowpassTo": 3000, "slide": 5,
                      "release": 0.2, "gate": 1},
       "notes": ["C3:3 r G2:3"]},
      {"instrument": {"wave": "noise", "decay": 0.05, "sustain": 0.2, "release": 0.1,
                      "volume": 0.5},
       "length": 0.5, "notes": ["C6 r C6 C6 r C6 C6 C6 C6 r C6 C6 C6"]},
      {"instrument": {"wave": "sine", "arpeggio": {"steps": [0, 4, 7], "step": 0.05},
                      "release": 1.5},
       "notes": ["r:5 A4"]}]})");
  // The same notes at a tenth of the volume, so that the mix is covered both with and without
  // scaling to the limit.
  Json quietMidLoop = midLoop;
  quietMidLoop["volume"] = 0.1;
  // A note ringing on for eight loops, the fold landing on the whole loop again and again.
  const Json longRing = Json::parse(R"({"tempo": 120, "loopStart": 1, "loopEnd": 2, "tracks": [
      {"instrument": {"wave": "triangle", "release": 1}, "notes": ["E4:8"]},
      {"instrument": {"wave": "square", "release": 0.05}, "length": 0.25,
       "notes": ["C5 D5 E5 F5 G5 A5 B5 C6 r:2"]}]})");
  // Reads the recipes from the source tree, so the build has to define GOINGUP_SOURCE_DIR. A
  // change to one of these files also changes its checksum below.
  const fs::path sounds = fs::path(GOINGUP_SOURCE_DIR) / "assets" / "sounds";
  auto shipped = [&](const char* name) { return readJsonFile((sounds / name).string(), name); };
  // The lengths follow from tempo and loop end: 6 beats at 120 bpm are 3 s, or 132300 samples, and
  // the last piece is one beat at 400 bpm, 0.15 s or 6615 samples. The notes after beat 6 of the
  // first piece add nothing to its length.
  return {
      {"a loop from mid-piece, below the limit", quietMidLoop, 132300, 0x6bff0b1547f35b56},
      {"a loop from mid-piece, scaled to the limit", midLoop, 132300, 0xc635d7f35e7d5eb9},
      {"a note ringing over many loops", longRing, 44100, 0xc8544d34ff9a5193},
      {"bgm_ending", shipped("bgm_ending.json"), 846720, 0xb1ba668c97e9a7c9},
      {"bgm_gameover", shipped("bgm_gameover.json"), 604800, 0x7ab7227812ed1d83},
      {"bgm_select", shipped("bgm_select.json"), 962182, 0x05083f444106ecac},
      {"bgm_stage_a", shipped("bgm_stage_a.json"), 661500, 0x3f73508a13e7d7fa},
      {"bgm_stage_b", shipped("bgm_stage_b.json"), 814154, 0x56b4dc5f493a51f5},
      {"bgm_stage_c", shipped("bgm_stage_c.json"), 1008000, 0xd7ebb38cbb2db5fc},
      {"bgm_title", shipped("bgm_title.json"), 729931, 0x8ffe5377cfedcaa3},
      // Shorter than one mixing window, looped from its second beat.
      {"a piece shorter than a window", Json::parse(R"({"tempo": 400, "loopStart": 0.5,
          "tracks": [{"instrument": {"wave": "square", "release": 0.3}, "notes": ["C5:0.5 E5:0.5"]}]})"),
       6615, 0},
  };
}

// Music is mixed a short window at a time, yet every sample must add up exactly as when the whole
// piece was mixed in one buffer and folded at the loop's end: these checksums were taken from that
// whole-piece mix. A recipe or the synthesiser changed on purpose gives new ones (printed below).
TEST(SynthMusic, MixingInWindowsGivesTheSamplesOfTheWholePieceMixedAtOnce) {
  for (const auto& c : wholeMixCases()) {
    if (c.checksum == 0) continue;  // made for the stream below
    Pcm pcm = renderSound(c.recipe, c.name);
    // Checked apart from the checksum, so that a wrong length is told from wrong samples.
    EXPECT_EQ(pcm.samples.size(), c.samples) << c.name;
    EXPECT_EQ(checksumOf(pcm.samples), c.checksum)
        << c.name << ": now 0x" << std::hex << checksumOf(pcm.samples);
  }
}

// The desktop plays music as it is made, from a plan that keeps no samples: what it hears must be
// what the rendered piece plays, sample for sample, through the intro, each loop and the fold,
// however the sound device cuts its reads.
TEST(SynthMusic, APieceStreamedFromItsPlanIsHeardAsItsRenderedSamples) {
  // Includes the piece without a checksum, since here the rendered samples themselves are the
  // reference.
  for (const auto& c : wholeMixCases()) {
    const Pcm pcm = renderSound(c.recipe, c.name);
    // Builds what a listener should hear: the whole piece once, then three times the part from
    // loopStart to the end. The samples stop at the loop's end, so samples.end() is also the place
    // of the jump.
    std::vector<int16_t> expected(pcm.samples);  // the intro and the first time round
    for (int round = 0; round < 3; ++round)
      expected.insert(expected.end(), pcm.samples.begin() + std::ptrdiff_t(pcm.loopStart),
                      pcm.samples.end());
    MusicStream looped(planMusic(c.recipe, c.name));
    EXPECT_EQ(looped.length(), pcm.samples.size()) << c.name;
    // Filled with 7 and not 0, so that a stretch the stream reports as read but leaves unwritten
    // does not pass for silence.
    std::vector<int16_t> heard(expected.size() + 1, 7);
    // Reads from a single sample to 8193, used in turn. Their sum, 13630, shifts the cuts on every
    // round, so they do not keep falling on the same places.
    const size_t reads[] = {1, 1000, 4096, 8193, 333, 7};  // across every window's edges
    for (size_t at = 0, k = 0; at < expected.size(); ++k) {
      // The last read is shortened to end exactly where the expected samples do.
      const size_t count = std::min(reads[k % std::size(reads)], expected.size() - at);
      // A looped stream has no end, so every read must deliver all it was asked for. The assertion
      // stops the test at the first short read, after which the positions would no longer match.
      ASSERT_EQ(looped.read(heard.data() + at, count, true), count) << c.name;
      at += count;
    }
    // Drops the spare element, because vectors of different lengths would compare unequal.
    heard.pop_back();
    EXPECT_TRUE(heard == expected)
        << c.name << ": first difference at sample "
        << std::mismatch(heard.begin(), heard.end(), expected.begin()).first - heard.begin();
    // Not looped, it ends where the rendered piece does.
    MusicStream once(planMusic(c.recipe, c.name));
    // Room for 100 samples more than the piece has, so that the read has to stop by itself and
    // return the true length.
    std::vector<int16_t> whole(pcm.samples.size() + 100);
    EXPECT_EQ(once.read(whole.data(), whole.size(), false), pcm.samples.size()) << c.name;
    whole.resize(pcm.samples.size());
    EXPECT_TRUE(whole == pcm.samples) << c.name;
    // A finished stream keeps returning 0 and does not start again.
    EXPECT_EQ(once.read(whole.data(), 10, false), 0u) << c.name << ": nothing after its end";
  }
  // A plan exists for music only. An effect, with neither tempo nor tracks, is refused with the
  // same error type as a malformed recipe.
  EXPECT_THROW(
      planMusic(Json::parse(R"({"wave": "square", "pitch": "C5", "duration": 0.1})"), "beep.json"),
      LoadError);
}

// The place is written as a path into the recipe, such as /layers/0/pich, and an empty one means
// the whole document. The message is matched in part, so its wording may grow.
struct BadCase {
  const char* recipe;
  const char* pointer;
  const char* message;  // a part of it
};

TEST(SynthErrors, BadRecipesAreRefusedWithThePlaceAtFault) {
  // Some faults come from values that are fine alone. A duration of 9 with a release of 2 is too
  // long together and is reported at /duration. A repeat of 64 over 4 beats at 60 bpm makes 256 s,
  // over the 180 s allowed, and is reported at /tracks. A loopEnd of 9 lies past the 8 beats that
  // the notes last.
  const BadCase cases[] = {
      {R"([1, 2])", "", "expected an object"},
      {R"({"wave": "sine", "pitch": "C4", "duration": 1, "volumee": 1})", "/volumee",
       "unknown key"},
      {R"({"layers": [{"wave": "sine", "pich": "C4", "duration": 1}]})", "/layers/0/pich",
       "unknown key"},
      {R"({"wave": "sine", "pitch": "C4", "duration": "long"})", "/duration", "expected a number"},
      {R"({"wave": 3, "pitch": "C4", "duration": 1})", "/wave", "expected a string"},
      {R"({"wave": "pulse", "pitch": "C4", "duration": 1})", "/wave", "\"pulse\""},
      {R"({"wave": "sine", "pitch": "H4", "duration": 1})", "/pitch", "note name"},
      {R"({"wave": "sine", "pitch": "c4", "duration": 1})", "/pitch", "note name"},
      {R"({"wave": "sine", "pitch": "C9", "duration": 1})", "/pitch", "note name"},
      {R"({"wave": "sine", "pitch": 12, "duration": 1})", "/pitch", "Hz"},
      {R"({"wave": "square", "duty": 1.5, "pitch": "C4", "duration": 1})", "/duty",
       "below 1, got the number 1.5"},
      {R"({"layers": [{"wave": "square", "pitch": "C4", "duration": 1},
                      {"wave": "square", "duty": -0.1, "pitch": "C4", "duration": 1}]})",
       "/layers/1/duty", "above 0"},
      {R"({"wave": "sine", "duty": 0.5, "pitch": "C4", "duration": 1})", "/duty", "only a square"},
      {R"({"wave": "sine", "pitch": "C4", "duration": 1, "release": -0.2})", "/release",
       "from 0 to 10"},
      {R"({"wave": "sine", "pitch": "C4", "duration": 0})", "/duration", "above 0"},
      {R"({"wave": "sine", "pitch": "C4", "duration": 9, "release": 2})", "/duration", "longest"},
      {R"({"wave": "sine", "pitch": "C4", "duration": 1, "volume": 2})", "/volume", "from 0 to 1"},
      {R"({"wave": "sine", "pitch": "C4"})", "/duration", "missing required key"},
      {R"({"wave": "square", "duration": 1})", "/pitch", "missing required key"},
      {R"({"pitch": "C4", "duration": 1})", "/wave", "missing required key"},
      {R"({"wave": "sine", "pitch": "C4", "duration": 1, "vibrato": {"rate": 5}})",
       "/vibrato/depth", "missing required key"},
      {R"({"wave": "sine", "pitch": "C4", "duration": 1,
           "arpeggio": {"steps": [0, "up"], "step": 0.1}})",
       "/arpeggio/steps/1", "expected a number, got \"up\""},
      {R"({"wave": "sine", "pitch": "C4", "duration": 1,
           "arpeggio": {"steps": [0, 4], "step": 0}})",
       "/arpeggio/step", "above 0"},
      {R"({"wave": "sine", "pitch": "C4", "duration": 1, "lowpassTo": 400})", "/lowpassTo",
       "needs \"lowpass\""},
      {R"({"about": 7, "wave": "sine", "pitch": "C4", "duration": 1})", "/about",
       "expected a string"},
      {R"({"layers": []})", "/layers", "1 to 16 entries"},
      {R"({"tracks": [{"instrument": {"wave": "sine"}, "notes": ["C4"]}]})", "/tempo",
       "missing required key"},
      {R"({"tempo": 0, "tracks": [{"instrument": {"wave": "sine"}, "notes": ["C4"]}]})", "/tempo",
       "above 0"},
      {R"({"tempo": -90, "tracks": [{"instrument": {"wave": "sine"}, "notes": ["C4"]}]})", "/tempo",
       "above 0"},
      {R"({"tempo": 120})", "/tracks", "missing required key"},
      {R"({"tempo": 120, "tracks": []})", "/tracks", "1 to 16 entries"},
      {R"({"tempo": 120, "tracks": [{"instrument": {"wave": "sine"}}]})", "/tracks/0/notes",
       "missing required key"},
      {R"({"tempo": 120, "tracks": [{"instrument": {"wave": "sine"}, "notes": ["C4"]},
                                    {"instrument": {"volume": 1}, "notes": ["C4"]}]})",
       "/tracks/1/instrument/wave", "missing required key"},
      {R"({"tempo": 120, "tracks": [{"instrument": {"wave": "sine", "sustain": 1.2},
           "notes": ["C4"]}]})",
       "/tracks/0/instrument/sustain", "from 0 to 1"},
      {R"({"tempo": 120, "tracks": [{"instrument": {"wave": "sine", "gate": 0},
           "notes": ["C4"]}]})",
       "/tracks/0/instrument/gate", "above 0"},
      {R"({"tempo": 120, "tracks": [{"instrument": {"wave": "sine"}, "notes": ["C4 H4"]}]})",
       "/tracks/0/notes/0", "word 2 \"H4\""},
      {R"({"tempo": 120, "tracks": [{"instrument": {"wave": "sine"},
           "notes": ["C4 D4", "E4:-1"]}]})",
       "/tracks/0/notes/1", "length in beats"},
      {R"({"tempo": 120, "tracks": [{"instrument": {"wave": "sine"}, "notes": ["C4:x"]}]})",
       "/tracks/0/notes/0", "length in beats"},
      {R"({"tempo": 120, "tracks": [{"instrument": {"wave": "sine"},
           "notes": ["C4", "D4", 5]}]})",
       "/tracks/0/notes/2", "string of notes"},
      {R"({"tempo": 120, "tracks": [{"instrument": {"wave": "sine"}, "notes": ["  "]}]})",
       "/tracks/0/notes/0", "at least one note"},
      {R"({"tempo": 120, "tracks": [{"instrument": {"wave": "sine"}, "length": -1,
           "notes": ["C4"]}]})",
       "/tracks/0/length", "above 0"},
      {R"({"tempo": 120, "tracks": [{"instrument": {"wave": "sine"}, "repeat": 0,
           "notes": ["C4"]}]})",
       "/tracks/0/repeat", "whole number"},
      {R"({"tempo": 120, "loopStart": 4, "loopEnd": 2,
           "tracks": [{"instrument": {"wave": "sine"}, "notes": ["C4:8"]}]})",
       "/loopStart", "start before it ends"},
      {R"({"tempo": 120, "loopEnd": 9,
           "tracks": [{"instrument": {"wave": "sine"}, "notes": ["C4:8"]}]})",
       "/loopEnd", "at most 8"},
      {R"({"tempo": 60, "tracks": [{"instrument": {"wave": "sine"}, "repeat": 64,
           "notes": ["C4:4"]}]})",
       "/tracks", "at most 180 s"},
  };
  for (const auto& c : cases) {
    try {
      renderSound(Json::parse(c.recipe), "assets/sounds/bad.json");
      // Reached only if the recipe was accepted. It does not end the loop, so one run shows every
      // recipe that slips through.
      ADD_FAILURE() << c.recipe << "\n  was accepted; expected an error at \"" << c.pointer << "\"";
    } catch (const LoadError& e) {
      EXPECT_EQ(e.file(), "assets/sounds/bad.json") << c.recipe;
      // The place is compared in full: it is what leads the writer of a recipe to the faulty key.
      EXPECT_EQ(e.place(), c.pointer) << c.recipe << "\n  message: " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.recipe << "\n  expected the message to mention: " << c.message
          << "\n  got: " << e.what();
    }
  }
}

TEST(SynthErrors, ATrackWithTooManyNotesIsRefusedBeforeRendering) {
  // 300 notes played 64 times: a short piece, but more voices than any track needs.
  std::string bar;
  // 300 notes of 0.01 beat are 3 beats, and 64 repeats make 192 beats or 96 s at 120 bpm. That is
  // under the 180 s limit, so the refusal can come only from the number of notes. The trailing
  // space separates each note from the next.
  for (int i = 0; i < 300; ++i) bar += "C4:0.01 ";
  Json recipe = {
      {"tempo", 120},
      {"tracks", {{{"instrument", {{"wave", "sine"}}}, {"repeat", 64}, {"notes", {bar}}}}}};
  try {
    renderSound(recipe, "assets/sounds/bad.json");
    ADD_FAILURE() << "a track of 19200 notes was accepted";
  } catch (const LoadError& e) {
    // The place is the track's notes, while a piece that is too long is reported at /tracks. This
    // tells the two limits apart.
    EXPECT_EQ(e.place(), "/tracks/0/notes") << e.what();
  }
}

// Gives each test a directory of its own to serve as the asset root, with a sounds folder in it,
// and removes it afterwards even when an assertion has failed.
class SoundBankTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep test programs running side by side, and tests within
    // one of them, out of each other's files.
    dir_ = fs::temp_directory_path() /
           ("goingup_synth_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_ / "sounds");
  }
  void TearDown() override { fs::remove_all(dir_); }
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before the next line reads it. The folder must exist already: only "sounds" is created in
  // SetUp.
  void write(const std::string& rel, const std::string& text) { std::ofstream(dir_ / rel) << text; }
  fs::path dir_;
};

TEST_F(SoundBankTest, RendersOnceAndKeepsTheResult) {
  const std::string recipe = R"({"wave": "square", "pitch": "C5", "duration": 0.1})";
  write("sounds/beep.json", recipe);
  AssetRoot assets(dir_.string());
  SoundBank bank(assets);
  const Pcm& first = bank.get("sounds/beep.json");
  EXPECT_EQ(first.samples, render(recipe).samples);
  // A changed file is not read again until the bank is cleared.
  write("sounds/beep.json", R"({"wave": "square", "pitch": "C5", "duration": 0.3})");
  // Comparing addresses shows that the stored sound itself is returned, not an equal one rendered
  // again.
  EXPECT_EQ(&bank.get("sounds/beep.json"), &first);
  // The reference first must not be used after this, as the sounds that the bank held are dropped.
  // The new length of 0.3 s shows that the changed file was read.
  bank.clear();
  EXPECT_EQ(bank.get("sounds/beep.json").samples.size(), samplesFor(0.3));
}

TEST_F(SoundBankTest, MusicRenderedInSlicesIsTheSameAsInOneGo) {
  // Two tracks, a release ringing past the loop end (folded back to the loop start), a rest.
  const std::string tune = R"({"tempo": 150, "loopStart": 1, "tracks": [
    {"instrument": {"wave": "square", "release": 0.3}, "notes": ["C5 E5 r G5 C6:2"]},
    {"instrument": {"wave": "triangle"}, "notes": ["C3:2 G3:2 C3:2"]}]})";
  write("sounds/tune.json", tune);
  write("sounds/beep.json", R"({"wave": "square", "pitch": "C5", "duration": 0.1})");
  AssetRoot assets(dir_.string());
  // Two banks over the same files, so that the sliced result and the one made in a single call
  // come from separate renders.
  SoundBank sliced(assets), whole(assets);
  // Starts at 1 because the loop counts only the calls that returned false; the one that finishes
  // the piece is the extra one. The tune has 6 beats of 0.4 s, or 105840 samples, enough to need
  // many calls.
  int calls = 1;
  while (!sliced.renderSome("sounds/tune.json", 3000)) ++calls;
  EXPECT_GT(calls, 5) << "rendered in slices, not at once";
  EXPECT_TRUE(sliced.rendered("sounds/tune.json"));
  // get() after the last slice hands out the finished piece, which must match the other bank's
  // down to the loop points.
  const Pcm& a = sliced.get("sounds/tune.json");
  const Pcm& b = whole.get("sounds/tune.json");
  EXPECT_EQ(a.samples, b.samples);
  EXPECT_EQ(a.loopStart, b.loopStart);
  EXPECT_EQ(a.loopEnd, b.loopEnd);
  EXPECT_TRUE(a.isMusic);
  // Slicing is for music. An effect is finished in the first call however small the amount asked
  // for, here 1.
  EXPECT_TRUE(sliced.renderSome("sounds/beep.json", 1)) << "a sound renders whole at once";
  EXPECT_TRUE(sliced.rendered("sounds/beep.json"));
  write("sounds/bad.json", R"({"tempo": 0, "tracks": []})");
  // A malformed recipe throws from renderSome as it would from get(), so a caller that loads in
  // slices has to expect LoadError too.
  EXPECT_THROW(sliced.renderSome("sounds/bad.json", 1000), LoadError);
}

TEST_F(SoundBankTest, ErrorsNameTheAssetAsTheGameShowsIt) {
  write("sounds/bad.json", R"({"wave": "square", "pitch": "C5", "duration": -1})");
  AssetRoot assets(dir_.string());
  SoundBank bank(assets);
  try {
    bank.get("sounds/bad.json");
    ADD_FAILURE() << "a bad recipe was accepted";
  } catch (const LoadError& e) {
    // The error names the file under "assets/", as a path in the game reads, and not the temporary
    // directory where it really lies.
    EXPECT_EQ(e.file(), "assets/sounds/bad.json");
    EXPECT_EQ(e.place(), "/duration");
  }
  // A missing file and a path that climbs out of the asset root both end in LoadError, so a caller
  // needs to handle just one type.
  EXPECT_THROW(bank.get("sounds/missing.json"), LoadError);
  EXPECT_THROW(bank.get("../secret.json"), LoadError);
}

// The game's own sounds: each one renders, fits its role and leaves headroom.
TEST(ShippedSounds, EveryRecipeRendersWithinItsLimits) {
#ifdef GOINGUP_SOURCE_DIR
  const fs::path dir = fs::path(GOINGUP_SOURCE_DIR) / "assets" / "sounds";
#else
  // Without the macro, the source root is found from this file's own path: two levels up from
  // tests/test_synth.cpp.
  const fs::path dir = fs::path(__FILE__).parent_path().parent_path() / "assets" / "sounds";
#endif
  // The walk over the directory below can only check files that are there, so a deleted or renamed
  // sound would go unnoticed without this list.
  const char* expected[] = {
      "get",        "error",       "put",        "door_close",  "clear",       "manuke",
      "button",     "start",       "menu",       "retry",       "next",        "tick",
      "coin",       "ng",          "ok",         "tarai",       "fall",        "toilet",
      "ding",       "bgm_title",   "bgm_select", "bgm_stage_a", "bgm_stage_b", "bgm_stage_c",
      "bgm_ending", "bgm_gameover"};
  for (const char* name : expected)
    EXPECT_TRUE(fs::exists(dir / (std::string(name) + ".json"))) << name << ".json is missing";

  // Takes in every recipe in the folder, also those that are not in the list above.
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".json") continue;
    const std::string name = entry.path().filename().string();
    Pcm pcm;
    try {
      pcm = renderSound(readJsonFile(entry.path().string(), name), name);
    } catch (const LoadError& e) {
      // Records the failure and goes on, so that one broken recipe does not hide others.
      ADD_FAILURE() << e.what();
      continue;
    }
    // rfind with position 0 can match only at the very start, so this asks whether the name begins
    // with "bgm_". The recipe's own kind must then agree with its file name.
    const bool music = name.rfind("bgm_", 0) == 0;
    EXPECT_EQ(pcm.isMusic, music) << name;
    if (music) {
      EXPECT_GE(pcm.seconds(), 8.0) << name;
      EXPECT_LE(pcm.seconds(), 30.0) << name;
    } else {
      EXPECT_LE(pcm.seconds(), 3.0) << name;
    }
    // Mixed in the game on top of each other: none is allowed to lean on the limiter.
    EXPECT_LT(peakOf(pcm), int(0.8 * kFullScale)) << name;
    // Lower and upper bound together ask for a peak between about 3276 and 26213. A mix pulled
    // down by the limiter ends above 0.8 of full scale, as SynthLevel shows, so staying below it
    // means that the recipe was not scaled.
    EXPECT_GT(peakOf(pcm), int(0.1 * kFullScale)) << name;
  }
}

}  // namespace
}  // namespace gu
