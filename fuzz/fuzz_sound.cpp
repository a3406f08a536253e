// A sound recipe, rendered; a piece of music also planned and streamed, which must be heard as
// its rendered samples, through the piece and back round its loop.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "fuzz_support.h"
#include "platform/assets/load_error.h"
#include "platform/audio/synth.h"

namespace {

void streamAsRendered(gu::SoundBank& bank, const gu::Pcm& pcm) {
  gu::MusicStream stream(bank.plan("sounds/fuzz.json"));
  std::vector<int16_t> heard(pcm.samples.size());
  if (stream.read(heard.data(), heard.size(), true) != heard.size() || heard != pcm.samples)
    std::abort();
  // Round the loop again: its first seconds (the fold) are enough, and keep runs quick.
  const size_t again = std::min(pcm.samples.size() - pcm.loopStart, size_t(4) * gu::kSynthRate);
  if (stream.read(heard.data(), again, true) != again ||
      !std::equal(heard.begin(), heard.begin() + std::ptrdiff_t(again),
                  pcm.samples.begin() + std::ptrdiff_t(pcm.loopStart)))
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static gu::fuzz::FuzzAssets assets({"sounds"});
  assets.write("sounds/fuzz.json", data, size);
  gu::AssetRoot root(assets.root());
  try {
    gu::SoundBank bank(root);
    const gu::Pcm& pcm = bank.get("sounds/fuzz.json");
    if (pcm.isMusic) streamAsRendered(bank, pcm);
  } catch (const gu::LoadError&) {
  }
  return 0;
}
