#pragma once
// The game's sound synthesiser: small JSON recipes (effects and music) rendered to 16-bit mono
// PCM once, at load. Backend-independent: the desktop mixer and the browser play its output.
#include <cstdint>
#include <map>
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

// Renders each recipe once and keeps it.
class SoundBank {
 public:
  explicit SoundBank(const AssetRoot& assets) : assets_(assets) {}
  // `rel` is an asset path ("sounds/get.json"); throws LoadError for a missing or bad recipe.
  const Pcm& get(const std::string& rel);
  void clear() { cache_.clear(); }

 private:
  const AssetRoot& assets_;
  std::map<std::string, Pcm> cache_;
};

}  // namespace gu
