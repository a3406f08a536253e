// Sound through the game's own mixer into SDL's "disk" audio driver, which writes the mixed
// stream to a file: a played sound leaves its samples there, at the level the settings ask for.
// Music loops at its loop points.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/temp_dir.h"
#include "backends/sdl/audio_latch.h"
#include "backends/sdl/sdl_audio.h"
#include "backends/sdl/voice_mixer.h"

namespace gu::desktop {
namespace {

// The wave starts at -amplitude and flips every 50 samples, so a period is 100 samples. No sample
// is zero unless the amplitude is, so listen counts every frame of it as sound.
Pcm squareWave(double seconds, int16_t amplitude, bool music) {
  Pcm pcm;
  pcm.isMusic = music;
  // The cast drops a fraction of a sample. At the 44100 samples a second that 441 Hz implies here,
  // 0.1 s gives 4410 samples.
  pcm.samples.resize(size_t(seconds * kSynthRate));
  for (size_t i = 0; i < pcm.samples.size(); ++i)
    pcm.samples[i] = (i / 50) % 2 ? amplitude : int16_t(-amplitude);  // 441 Hz
  // loopEnd is one past the last looped sample, so a music clip loops whole. An effect gets 0 and
  // has no loop range.
  pcm.loopEnd = music ? pcm.samples.size() : 0;
  return pcm;
}

// A short piece with a loop from its second beat.
const char* const kTune = R"({"tempo": 400, "loopStart": 1, "tracks": [
    {"instrument": {"wave": "square", "release": 0.2}, "notes": ["C5 E5 G5"]}]})";

// A recording with no sound keeps both ends at 0, so frames() is 0 and the peak is 0.
struct Heard {
  size_t firstSound = 0, lastSound = 0;  // frames; lastSound is one past
  int peak = 0;
  bool sidesEqual = true;
  size_t frames() const { return lastSound - firstSound; }
};

// What the disk driver wrote: 16-bit stereo frames.
// The 16-bit samples the disk driver wrote, left and right interleaved.
std::vector<int16_t> samplesIn(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Four bytes make one stereo frame. Dividing before multiplying drops a frame cut off at the end
  // of the file: 4003 bytes give 1000 frames, so 2000 samples, and the copy below stays within
  // both buffers.
  std::vector<int16_t> samples(bytes.size() / 4 * 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(int16_t));
  return samples;
}

// Measures from the first frame that is not silent to the last one. Silence before and after the
// sound is left out, but a gap inside it is counted in frames().
Heard listen(const std::string& file) {
  const std::vector<int16_t> s = samplesIn(file);
  size_t frames = s.size() / 2;
  Heard h;
  bool any = false;
  for (size_t f = 0; f < frames; ++f) {
    // Widened to int so that the absolute value of -32768 fits and the three arguments of std::max
    // share one type.
    int l = s[2 * f], r = s[2 * f + 1];
    if (l != r) h.sidesEqual = false;
    if (l == 0 && r == 0) continue;
    if (!any) h.firstSound = f;
    any = true;
    h.lastSound = f + 1;
    h.peak = std::max({h.peak, std::abs(l), std::abs(r)});
  }
  return h;
}

// Points SDL at the disk driver through environment variables, which must be set before record
// opens the device. Each recording leaves its stream in file_, which stays readable until TearDown
// removes it.
class DiskAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = dir_.create("goingup-audio") + "/out.raw";
    if (const char* d = std::getenv("SDL_AUDIODRIVER")) driver_ = d;
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
  }
  void TearDown() override {
    std::remove(file_.c_str());
    // An empty driver_ stands for a variable that was not set, so it is removed again and later
    // tests see the driver choice they started with.
    if (driver_.empty())
      unsetenv("SDL_AUDIODRIVER");
    else
      setenv("SDL_AUDIODRIVER", driver_.c_str(), 1);
    unsetenv("SDL_DISKAUDIOFILE");
  }

  // Opens the device, lets `play` start sounds, keeps it running `seconds`, closes it.
  template <class Play>
  Heard record(double seconds, Play play) {
    std::string error;
    {
      // `out` lives in this inner block so that the device is closed before listen reads the file;
      // otherwise the end of the stream could still be unwritten.
      auto out = SdlAudioOut::open(error);
      EXPECT_NE(out, nullptr) << error;
      // The expectation above doesn't end the function, and ASSERT_NE can't be used where a value
      // is returned. Without a device the caller gets an empty Heard.
      if (!out) return {};
      play(*out);
      // The wait is in real time and begins after `play` returns, so any delay inside `play`
      // lengthens the recording.
      SDL_Delay(Uint32(seconds * 1000));
    }
    return listen(file_);
  }

  TempDir dir_;
  std::string file_, driver_;
};

TEST_F(DiskAudio, APlayedSoundLeavesItsSamplesAtTheSettingsLevel) {
  struct Case {
    const char* name;
    bool music;
    float volume, master, musicVolume;
    bool mute;
    // The product of 8000, the source volume and the master volume, with the music volume as a
    // further factor for music alone. Music at half the music volume gives 8000 * 1 * 1 * 0.5 =
    // 4000; mute gives 0.
    int peak;  // expected, of an 8000 square wave
  };
  const Case cases[] = {
      {"an effect at full volume", false, 1, 1, 1, false, 8000},
      {"a source at half volume", false, 0.5f, 1, 1, false, 4000},
      {"the master volume at half", false, 1, 0.5f, 1, false, 4000},
      {"the music volume leaves effects alone", false, 1, 1, 0.5f, false, 8000},
      {"music at half the music volume", true, 1, 1, 0.5f, false, 4000},
      {"muted", false, 1, 1, 1, true, 0},
  };
  // Both have the same samples and length. They differ in isMusic, which decides whether the music
  // volume applies, and in their loop end.
  const Pcm tone = squareWave(0.1, 8000, false), tune = squareWave(0.1, 8000, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case opens the device afresh. The muted case expects a peak of 0 after louder ones, so
    // it relies on the file starting again with each opening.
    Heard h = record(0.22, [&](SdlAudioOut& out) {
      out.setLevels(c.master, c.musicVolume, c.mute);
      out.play(1, c.music ? tune : tone, false, c.volume);
    });
    EXPECT_NEAR(h.peak, c.peak, 2);
    EXPECT_TRUE(h.sidesEqual) << "a mono sound plays the same on both sides";
    // A muted recording has no sounding frame to count. For the others 0.22 s leaves room for the
    // whole 0.1 s clip, and the exact frame count shows that nothing was cut off or repeated.
    if (c.peak > 0) {
      EXPECT_EQ(h.frames(), tone.samples.size()) << "frames of sound";
    }
  }
}

TEST_F(DiskAudio, LoopedMusicKeepsPlayingAndStopStopsIt) {
  Pcm tune = squareWave(0.05, 6000, true);
  Heard looping = record(0.4, [&](SdlAudioOut& out) { out.play(7, tune, true, 1); });
  // One pass lasts 0.05 s, so more than 0.25 s of sound needs over five passes. The rest of the
  // 0.4 s is slack for the device to get going.
  EXPECT_GT(looping.frames(), size_t(0.25 * kSynthRate)) << "a 0.05 s loop in 0.4 s";
  EXPECT_EQ(looping.peak, 6000);

  // The stop comes about 0.1 s in, and record then runs for another 0.4 s. A voice that went on
  // would give well over the 0.2 s limit.
  Heard stopped = record(0.4, [&](SdlAudioOut& out) {
    out.play(7, tune, true, 1);
    SDL_Delay(100);
    out.stop(7);
  });
  EXPECT_LT(stopped.frames(), size_t(0.2 * kSynthRate)) << "still playing after stop";
}

// Compares the streamed piece, sample by sample, with the same recipe rendered in one go. The
// summary from record isn't used; the file is read again for its samples.
TEST_F(DiskAudio, StreamedMusicReachesTheDeviceAsItsSamples) {
  const Json recipe = Json::parse(kTune);
  const Pcm pcm = renderSound(recipe, "tune.json");
  record(0.8,
         [&](SdlAudioOut& out) { out.playMusic(3, planMusic(recipe, "tune.json"), false, 1); });
  const std::vector<int16_t> s = samplesIn(file_);
  const size_t frames = s.size() / 2;
  // Both counts skip leading zeros, one in the recording and one in the rendered piece, and their
  // difference is the frame where the piece begins. With 512 frames of device silence and 3 silent
  // samples in the piece, first is 515 and becomes 512.
  size_t first = 0, silentStart = 0;  // a note starts at silence: line up the first sound
  while (first < frames && s[2 * first] == 0) ++first;
  while (pcm.samples[silentStart] == 0) ++silentStart;
  // Both are unsigned, so the subtraction below would wrap to a huge index if the recording
  // sounded earlier than the piece can.
  ASSERT_GE(first, silentStart);
  first -= silentStart;
  // Also keeps the comparison loop inside the recorded samples, so it must stay fatal.
  ASSERT_GE(frames, first + pcm.samples.size()) << "the piece was cut short";
  // Differences are counted rather than asserted one by one, so a shifted stream gives one failure
  // with a total instead of thousands.
  size_t wrong = 0;
  for (size_t i = 0; i < pcm.samples.size(); ++i)
    if (s[2 * (first + i)] != pcm.samples[i] || s[2 * (first + i) + 1] != pcm.samples[i]) ++wrong;
  EXPECT_EQ(wrong, 0u) << "samples that differ from the rendered piece";
}

// The three levels tell the parts apart. After 300 intro frames the other 1700 go round the
// 200-sample loop eight and a half times, all inside one mixInto call; a 3000 would mean the loop
// end was overrun.
TEST(VoiceMixer, PlaysTheIntroOnceThenLoopsAndNeverPlaysTheTail) {
  auto clip = std::make_shared<Clip>();
  clip->samples.assign(300, 1000);                       // intro: 0..299
  clip->samples.insert(clip->samples.end(), 200, 2000);  // loop: 300..499
  clip->samples.insert(clip->samples.end(), 100, 3000);  // rings after the loop end
  clip->loopStart = 300;
  clip->loopEnd = 500;
  VoiceMixer mixer(4, VoiceMixer::WhenFull::TakeTheFirst);
  mixer.start(1, clip, true, 1);
  // Two values per frame, left then right, in 32 bits so that several voices can be added without
  // overflow.
  std::vector<int32_t> out(2 * 2000, 0);
  mixer.mixInto(out.data(), 2000);
  for (int f = 0; f < 2000; ++f) {
    int expected = f < 300 ? 1000 : 2000;
    ASSERT_EQ(out[2 * f], expected) << "frame " << f;
    ASSERT_EQ(out[2 * f + 1], expected) << "frame " << f;
  }
}

// Two voices stream the same piece at once, one looped at half level and one played once at full
// level, so each output value checks both together.
TEST(VoiceMixer, AStreamedPieceIsHeardAsItsSamplesAtItsLevelAndLoopsOrEnds) {
  const Json recipe = Json::parse(kTune);
  const Pcm pcm = renderSound(recipe, "tune.json");
  const size_t intro = pcm.loopStart, length = pcm.samples.size();
  VoiceMixer mixer(4, VoiceMixer::WhenFull::TakeTheFirst);
  // Each voice is handed a stream of its own, since the two move through the piece separately once
  // the first one loops.
  mixer.start(1, std::make_unique<MusicStream>(planMusic(recipe, "tune.json")), true, 0.5f);
  mixer.start(2, std::make_unique<MusicStream>(planMusic(recipe, "tune.json")), false, 1);
  const int frames = int(2 * length);  // the piece, then round its loop and more
  std::vector<int32_t> out(2 * size_t(frames), 0);
  mixer.mixInto(out.data(), frames);
  for (int f = 0; f < frames; ++f) {
    // Past the end, the looped voice returns to the loop start. With a length of 1000 and an intro
    // of 300, frame 1000 reads sample 300, and so does frame 1700.
    const size_t at =
        size_t(f) < length ? size_t(f) : intro + (size_t(f) - length) % (length - intro);
    // The scaled sample is cut to an integer before the other voice is added, so the rounding
    // applies to each voice and not to the sum: a sample of -3 at half level counts as -1.
    const int looped = int32_t(float(pcm.samples[at]) * 0.5f);
    const int once = size_t(f) < length ? pcm.samples[size_t(f)] : 0;
    ASSERT_EQ(out[2 * size_t(f)], looped + once) << "frame " << f;
    ASSERT_EQ(out[2 * size_t(f) + 1], looped + once) << "frame " << f;
  }
  EXPECT_TRUE(mixer.has(1));
  EXPECT_FALSE(mixer.has(2)) << "a piece not looped lets its voice go at its end";
  mixer.stop(1);
  // Cleared so that whatever is found afterwards comes from this call alone.
  std::fill(out.begin(), out.end(), 0);
  mixer.mixInto(out.data(), 100);
  EXPECT_EQ(*std::max_element(out.begin(), out.end()), 0) << "stopped";
}

// The held call covers 150 frames, longer than the 100-sample clip. Finding the clip's last sample
// at frame 99 afterwards shows that its place didn't move while held.
TEST(VoiceMixer, AOneShotClipEndsAndAHeldMixerAddsNothing) {
  auto clip = std::make_shared<Clip>();
  clip->samples.assign(100, 500);
  VoiceMixer mixer(4, VoiceMixer::WhenFull::TakeTheFirst);
  mixer.start(1, clip, false, 0.5f);
  std::vector<int32_t> out(2 * 150, 0);
  mixer.setHeld(true);
  mixer.mixInto(out.data(), 150);
  EXPECT_EQ(out[0], 0) << "held";
  mixer.setHeld(false);
  mixer.mixInto(out.data(), 150);
  // 500 at half level is 250. Index 2 * 99 is the left side of the last sounding frame.
  EXPECT_EQ(out[2 * 99], 250);
  EXPECT_EQ(out[2 * 100], 0) << "after its end";
  EXPECT_FALSE(mixer.has(1));
}

// Two voices at 30000 add up to 60000, which clipTo must bring to 32767; merely cut to 16 bits it
// would wrap to -5536.
TEST(VoiceMixer, LoudSoundsTogetherSaturateInsteadOfWrapping) {
  auto loud = std::make_shared<Clip>();
  loud->samples.assign(10, 30000);
  auto quiet = std::make_shared<Clip>();
  quiet->samples.assign(10, -30000);
  VoiceMixer mixer(4, VoiceMixer::WhenFull::Drop);
  mixer.start(1, loud, false, 1);
  mixer.start(2, loud, false, 1);
  std::vector<int32_t> sum(2 * 10, 0);
  mixer.mixInto(sum.data(), 10);
  std::vector<int16_t> out(sum.size());
  // The length is in single samples, both sides counted: 20 for these 10 frames.
  VoiceMixer::clipTo(sum.data(), out.data(), int(out.size()));
  EXPECT_EQ(out[0], 32767);
  // The sum is clipped once: a loud pair with a quiet one against it is not clipped on the way.
  mixer.stopAll();
  mixer.start(1, loud, false, 1);
  mixer.start(2, loud, false, 1);
  // 30000 + 30000 - 30000 is 30000. Clipping after the second voice would give 32767 - 30000 =
  // 2767 instead.
  mixer.start(3, quiet, false, 1);
  std::fill(sum.begin(), sum.end(), 0);
  mixer.mixInto(sum.data(), 10);
  VoiceMixer::clipTo(sum.data(), out.data(), int(out.size()));
  EXPECT_EQ(out[0], 30000);
}

// Both mixers have two voices, so a third id forces the choice: Drop refuses it and start returns
// false, while TakeTheFirst gives it the voice of id 1.
TEST(VoiceMixer, WhenEveryVoiceIsBusyEffectsAreDroppedAndMusicTakesTheFirst) {
  auto clip = std::make_shared<Clip>();
  clip->samples.assign(1000, 100);
  VoiceMixer effects(2, VoiceMixer::WhenFull::Drop);
  EXPECT_TRUE(effects.start(1, clip, false, 1));
  EXPECT_TRUE(effects.start(2, clip, false, 1));
  EXPECT_FALSE(effects.start(3, clip, false, 1));
  EXPECT_TRUE(effects.has(1) && effects.has(2) && !effects.has(3));
  // Both voices are still busy here, yet the start succeeds because id 2 already owns one and
  // needs no free voice.
  EXPECT_TRUE(effects.start(2, clip, true, 1)) << "a source replays on its own voice";

  VoiceMixer music(2, VoiceMixer::WhenFull::TakeTheFirst);
  music.start(1, clip, true, 1);
  music.start(2, clip, true, 1);
  EXPECT_TRUE(music.start(3, clip, true, 1));
  EXPECT_TRUE(!music.has(1) && music.has(2) && music.has(3));
}

TEST(VoiceMixer, APausedVoiceHoldsItsPlaceAndResumesFromIt) {
  auto clip = std::make_shared<Clip>();
  // Each sample's value is its own position, so the output shows where the voice is.
  for (int i = 0; i < 100; ++i) clip->samples.push_back(int16_t(i));
  VoiceMixer mixer(4, VoiceMixer::WhenFull::Drop);
  mixer.start(5, clip, false, 1);
  std::vector<int32_t> out(2 * 10, 0);
  mixer.mixInto(out.data(), 10);
  mixer.pause(5);
  // Holding the mixer and pausing a voice are separate states; letting go of the hold must not
  // resume what was paused.
  mixer.setHeld(true);  // the game goes to the background and comes back
  mixer.setHeld(false);
  EXPECT_FALSE(mixer.playing(5)) << "what the game paused stays paused";
  std::fill(out.begin(), out.end(), 0);
  mixer.mixInto(out.data(), 10);
  // Checks frame 9, not frame 0, because sample 0 is itself zero: a voice that restarted would
  // show 9 here, and one that kept going would show 19.
  EXPECT_EQ(out[18], 0) << "paused";
  mixer.resume(5);
  // The buffer needs no clearing, as the paused voice left it at zero.
  mixer.mixInto(out.data(), 10);
  EXPECT_EQ(out[0], 10) << "resumes where it paused";
}

// What an output was told, in order.
struct Recorder : AudioOut {
  std::vector<std::string> calls;
  void play(int id, const Pcm&, bool loop, float volume) override {
    // The volume is logged as a whole percentage with any fraction cut off, so 0.6 reads as 60.
    // The samples themselves are not recorded.
    calls.push_back("play " + std::to_string(id) + (loop ? " loop " : " once ") +
                    std::to_string(int(volume * 100)));
  }
  void stop(int id) override { calls.push_back("stop " + std::to_string(id)); }
  void pause(int id) override { calls.push_back("pause " + std::to_string(id)); }
  void resume(int id) override { calls.push_back("resume " + std::to_string(id)); }
  void stopAll() override { calls.push_back("stopAll"); }
};

// The latch passes on the state each sound has reached, not the history of commands: sound 2
// vanishes, sound 3 arrives as a play followed by a pause, and sound 4 as a plain play because its
// resume cancelled the pause.
TEST(AudioLatch, WhatPlaysBeforeTheDeviceOpensPlaysOnceItIs) {
  Pcm clip = squareWave(0.1, 1000, true);
  AudioLatch latch;
  latch.play(1, clip, true, 0.6f);  // the title tune, started in the first frame
  latch.play(2, clip, false, 1);    // an effect, stopped again
  latch.stop(2);
  latch.play(3, clip, false, 1);  // paused by the game
  latch.pause(3);
  latch.play(4, clip, false, 1);  // paused and resumed
  latch.pause(4);
  latch.resume(4);
  Recorder device;
  latch.attach(&device);
  std::vector<std::string> expected = {"play 1 loop 60", "play 3 once 100", "pause 3",
                                       "play 4 once 100"};
  EXPECT_EQ(device.calls, expected);
  latch.stop(1);
  EXPECT_EQ(device.calls.back(), "stop 1") << "after opening, commands go straight on";
}

TEST(AudioLatch, ASceneChangeBeforeTheDeviceOpensLeavesNothingPlaying) {
  Pcm clip = squareWave(0.1, 1000, true);
  AudioLatch latch;
  latch.play(1, clip, true, 1);
  latch.stopAll();
  Recorder device;
  latch.attach(&device);
  EXPECT_TRUE(device.calls.empty());
  AudioLatch silent;
  silent.play(1, clip, true, 1);
  // A null output tells the latch that no device will come. The test asks no more of this second
  // latch than that it gets through the calls on either side.
  silent.attach(nullptr);  // no device: nothing is kept
  silent.play(2, clip, true, 1);
  SUCCEED();
}

// Here the device is already open, and what is awaited is the samples. playClip leaves the
// rendering to a worker, finishRendering waits for it, and flush hands the finished sounds to the
// device.
TEST(AudioLatch, ASoundNotYetRenderedStartsOnceItsSamplesAreMade) {
  AssetRoot root(std::string(GOINGUP_SOURCE_DIR) + "/assets");
  SoundBank sounds(root);
  AudioLatch latch;
  Recorder device;
  latch.attach(&device);
  latch.playClip(1, sounds, "sounds/bgm_title.json", true, 1);
  latch.playClip(2, sounds, "sounds/coin.json", false, 1);
  latch.stop(2);  // stopped while it was being rendered: never heard
  latch.finishRendering();
  EXPECT_TRUE(sounds.rendered("sounds/bgm_title.json")) << "made on the worker";
  latch.flush();
  // The stop was forwarded at once, while the play had to wait for flush, so "stop 2" comes first
  // although sound 1 was asked for earlier.
  EXPECT_EQ(device.calls, (std::vector<std::string>{"stop 2", "play 1 loop 100"}));
  // The bank already has this clip's samples, so no finishRendering or flush is needed before the
  // device hears it.
  latch.playClip(3, sounds, "sounds/bgm_title.json", false, 1);
  EXPECT_EQ(device.calls.back(), "play 3 once 100") << "a clip already made plays at once";
}

// An output that plays music as it is made.
struct StreamRecorder : StreamingOut {
  std::vector<std::string> calls;
  void play(int id, const Pcm&, bool loop, float) override {
    calls.push_back("play " + std::to_string(id) + (loop ? " loop" : " once"));
  }
  void playMusic(int id, std::shared_ptr<const MusicPlan> plan, bool loop, float) override {
    // A null plan is logged as "no plan", so a stream started without one fails the comparison of
    // calls.
    calls.push_back(std::string(plan ? "stream " : "no plan ") + std::to_string(id) +
                    (loop ? " loop" : " once"));
  }
  void stop(int id) override { calls.push_back("stop " + std::to_string(id)); }
  void pause(int id) override { calls.push_back("pause " + std::to_string(id)); }
  void resume(int) override {}
  void stopAll() override {}
};

TEST(AudioLatch, StreamedMusicIsPlannedNotRenderedAndEffectsAreRendered) {
  AssetRoot root(std::string(GOINGUP_SOURCE_DIR) + "/assets");
  SoundBank sounds(root);
  // With true the latch may stream music: it asks the bank for a plan in place of samples,
  // provided the output can take one.
  AudioLatch latch(true);
  latch.playClip(1, sounds, "sounds/bgm_title.json", true, 1);  // before the device opens
  latch.pause(1);
  latch.playClip(2, sounds, "sounds/coin.json", false, 1);
  latch.finishRendering();
  EXPECT_TRUE(sounds.planned("sounds/bgm_title.json")) << "planned on the worker";
  EXPECT_FALSE(sounds.rendered("sounds/bgm_title.json")) << "its samples are never made";
  EXPECT_TRUE(sounds.rendered("sounds/coin.json"));
  StreamRecorder device;
  latch.attach(&device);
  // No flush is needed: attach itself hands over what is ready, with each pause straight after the
  // play it belongs to.
  EXPECT_EQ(device.calls, (std::vector<std::string>{"stream 1 loop", "pause 1", "play 2 once"}));
  latch.playClip(3, sounds, "sounds/bgm_title.json", false, 1);
  EXPECT_EQ(device.calls.back(), "stream 3 once") << "a piece already planned starts at once";

  // An output that cannot stream still hears the piece, from its samples.
  AudioLatch other(true);
  // Recorder is a plain AudioOut without playMusic, so even a latch made for streaming has to fall
  // back to rendered samples and an ordinary play.
  Recorder plain;
  other.attach(&plain);
  other.playClip(4, sounds, "sounds/bgm_select.json", true, 1);
  other.finishRendering();
  other.flush();
  EXPECT_EQ(plain.calls, (std::vector<std::string>{"play 4 loop 100"}));
}

TEST(AudioLatch, ItHoldsOnlyTheSamplesOfWhatStillWaits) {
  // The two clips have equal contents, so holds must tell them apart by which object was given,
  // not by comparing samples.
  Pcm waiting = squareWave(0.1, 1000, true), stopped = squareWave(0.1, 1000, true);
  AudioLatch latch;
  latch.play(1, waiting, true, 1);
  latch.play(2, stopped, true, 1);
  latch.stop(2);
  EXPECT_TRUE(latch.holds(waiting));
  EXPECT_FALSE(latch.holds(stopped));
  Recorder device;
  latch.attach(&device);
  EXPECT_FALSE(latch.holds(waiting)) << "handed to the device";
}

TEST_F(DiskAudio, OnlyTheMusicAVoicePlaysOrHoldsIsInUse) {
  // Equal contents again, so uses must go by the object. Each piece is started looped and so can't
  // run out by itself before the checks.
  Pcm tune = squareWave(0.5, 1000, true), paused = squareWave(0.5, 1000, true),
      done = squareWave(0.5, 1000, true);
  record(0.05, [&](SdlAudioOut& out) {
    out.play(1, tune, true, 1);
    out.play(2, paused, true, 1);
    out.pause(2);
    out.play(3, done, true, 1);
    out.stop(3);
    // The checks follow trim and run inside the callback, while the device is still open and its
    // voices exist.
    out.trim();
    EXPECT_TRUE(out.uses(tune));
    EXPECT_TRUE(out.uses(paused)) << "a paused piece resumes from its place";
    EXPECT_FALSE(out.uses(done));
  });
}

// The null output comes before playClip, so the latch already knows that nothing can be heard. It
// neither renders the clip nor keeps it in the queue.
TEST(AudioLatch, WithoutADeviceNothingIsRendered) {
  AssetRoot root(std::string(GOINGUP_SOURCE_DIR) + "/assets");
  SoundBank sounds(root);
  AudioLatch latch;
  latch.attach(nullptr);
  latch.playClip(1, sounds, "sounds/bgm_title.json", true, 1);
  latch.finishRendering();
  EXPECT_FALSE(sounds.rendered("sounds/bgm_title.json"));
  EXPECT_EQ(latch.waiting(), 0u);
}

}  // namespace
}  // namespace gu::desktop
