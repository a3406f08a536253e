#pragma once
// The game's sound synthesiser: small JSON recipes (effects and music) rendered to 16-bit mono
// PCM once, at load. Backend-independent: the desktop mixer and the browser play its output.
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/assets/asset_root.h"
#include "platform/assets/json_file.h"

namespace gu {

inline constexpr int kSynthRate = 44100;

struct Pcm {
  int sampleRate = kSynthRate;
  std::vector<int16_t> samples;  // mono
  // For music: where the loop restarts and ends, in samples (loopEnd == samples.size() when the
  // whole piece loops).
  size_t loopStart = 0;
  size_t loopEnd = 0;
  bool isMusic = false;
  double seconds() const { return sampleRate ? double(samples.size()) / sampleRate : 0.0; }
};

// Renders a parsed recipe (docs/sounds.md). `file` names the recipe in errors, which are
// LoadErrors located by JSON pointer ("/layers/1/pitch: expected a note name like \"C4\" ...,
// got 12"). Deterministic: the same recipe always gives the same samples.
Pcm renderSound(const Json& recipe, const std::string& file);

// A recipe's length in seconds, read and checked as renderSound does, without rendering it.
double soundSeconds(const Json& recipe, const std::string& file);

// A piece of music made ready to be played as it is made (MusicStream), without its samples: its
// notes, how loud it mixes, and the few samples where its ring-out folds onto its loop. Making
// one mixes the piece once; it keeps tens of kilobytes where the samples are a megabyte or two.
class MusicPlan;
// Throws LoadError as renderSound does, and for a recipe that is not music.
std::shared_ptr<const MusicPlan> planMusic(const Json& recipe, const std::string& file);

// Plays a planned piece as it is made, a window (about 0.19 s) at a time: sample for sample what
// renderSound gives, heard from its start to its loop's end and then round the loop. One reader
// at a time (the sound device's thread).
class MusicRender;
class MusicStream {
 public:
  explicit MusicStream(std::shared_ptr<const MusicPlan> plan);
  ~MusicStream();
  MusicStream(const MusicStream&) = delete;
  MusicStream& operator=(const MusicStream&) = delete;
  // Writes the next samples heard to out[0, count): round the loop when `loop`, and otherwise
  // fewer than `count` where the piece ends. Returns how many it wrote.
  size_t read(int16_t* out, size_t count, bool loop);
  size_t length() const;  // in samples, to the loop's end
  const MusicPlan* plan() const;

 private:
  std::unique_ptr<MusicRender> render_;
};

// Renders each recipe once, when its samples are first asked for, and keeps it for the whole
// run (the click, coin and music recipes come back scene after scene). A run that never plays
// through a sound output (headless) only measures the recipes. Safe to use from several
// threads, so a backend can render a scene's sounds on workers before the scene needs them.

class SoundBank {
 public:
  explicit SoundBank(const AssetRoot& assets) : assets_(assets) {}
  // `rel` is an asset path ("sounds/get.json"); throws LoadError for a missing or bad recipe.
  const Pcm& get(const std::string& rel);
  // Its length, without rendering it when it has not been rendered yet; throws as get() does.
  double seconds(const std::string& rel);
  // Whether it is music (the player's music switch) rather than a sound; measured as seconds().
  bool music(const std::string& rel);
  void check(const std::string& rel) { seconds(rel); }
  bool rendered(const std::string& rel);  // whether its samples have been made
  // A piece of music's plan (planMusic), made once and kept for the run (it is small); for a
  // backend that plays music as it is made. Throws as get() does, and for a sound.
  std::shared_ptr<const MusicPlan> plan(const std::string& rel);
  bool planned(const std::string& rel);  // whether its plan has been made
  // Renders a piece of music about `samples` samples at a time, for a backend with one thread
  // (the page), so the frame that starts a scene does not render a whole piece: true once its
  // samples are made (get() then has them at once). A sound renders whole on the first call.
  // Throws as get() does.
  bool renderSome(const std::string& rel, size_t samples);
  // Lets go of the pieces of music rendered that `keep` does not hold on to (the ones playing
  // or about to): a piece is a megabyte or two, and a run hears a dozen. One heard again is
  // rendered again. Sound effects stay: they are small and come back all the time.
  void releaseMusic(const std::function<bool(const Pcm&)>& keep);
  void clear();

 private:
  struct Entry {
    std::once_flag rendered, measured;
    std::atomic<bool> ready{false};
    Pcm pcm;
    double seconds = 0;
    bool music = false;
    std::exception_ptr failure, measureFailure;
    std::shared_ptr<MusicRender> slices;  // a piece being rendered by renderSome()
    std::once_flag planOnce;
    std::atomic<bool> planReady{false};
    std::shared_ptr<const MusicPlan> plan;
    std::exception_ptr planFailure;
  };
  std::shared_ptr<Entry> entry(const std::string& rel);
  Json recipe(const std::string& rel) const;

  const AssetRoot& assets_;
  std::mutex lock_;
  std::map<std::string, std::shared_ptr<Entry>> cache_;
};

}  // namespace gu
