// The sound bank: a run without a sound output only measures its recipes, and a measured length
// is exactly the rendered one, so "is playing" ends on the same frame either way.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>

#include <thread>

#include "platform/assets/load_error.h"
#include "platform/audio/synth.h"
#include "session/session.h"

namespace gu::test {
namespace {

// Checks how sounds are measured, rendered, cached and let go, using the game's real recipes. Some
// tests build a SoundBank directly over an AssetRoot; others load the title scene in a Session and
// ask the engine's own bank what was rendered, with or without an AudioOut attached. In the direct
// tests the root is declared before the bank, so it is destroyed after it.
const std::string kAssets = std::string(GOINGUP_SOURCE_DIR) + "/assets";

// Returns paths relative to the assets folder, such as "sounds/coin.json", the form the asset root
// and the bank take. A folder that cannot be opened gives an empty list.
std::vector<std::string> recipes() {
  std::vector<std::string> out;
  if (DIR* d = opendir((kAssets + "/sounds").c_str())) {
    while (dirent* e = readdir(d)) {
      // Copied at once, because the next readdir may overwrite the entry.
      std::string f = e->d_name;
      // The size check comes first so that size() - 5 cannot wrap around; it also drops a file
      // named just ".json".
      if (f.size() > 5 && f.compare(f.size() - 5, 5, ".json") == 0) out.push_back("sounds/" + f);
    }
    closedir(d);
  }
  return out;
}

TEST(SoundBank, EveryRecipeMeasuresToTheLengthItRendersTo) {
  AssetRoot root(kAssets);
  auto all = recipes();
  // Without this, an empty list would let the loop below pass without checking a single recipe.
  ASSERT_GT(all.size(), 10u);
  for (const std::string& rel : all) {
    Json recipe = root.readJson(rel);
    // Compared for exact equality: a difference of a single sample between measuring and rendering
    // fails.
    EXPECT_EQ(soundSeconds(recipe, rel), renderSound(recipe, rel).seconds()) << rel;
  }
}

// Adds up the samples of every clip handed to play, whatever the channel, and keeps no reference
// to them.
class CountingOut : public AudioOut {
 public:
  size_t samples = 0;
  void play(int, const Pcm& pcm, bool, float) override { samples += pcm.samples.size(); }
  void stop(int) override {}
  void pause(int) override {}
  void resume(int) override {}
  void stopAll() override {}
};

TEST(SoundBank, AHeadlessRunPlaysTheTitleTuneWithoutRenderingIt) {
  Session h({kAssets, ""});
  h.scene("title");
  h.step(2);
  const auto& played = h.engine().audio().played();
  // The tune is listed as played although no output is attached, while the check below shows that
  // its samples were not made.
  ASSERT_NE(std::find(played.begin(), played.end(), "sounds/bgm_title.json"), played.end());
  EXPECT_FALSE(h.engine().sounds().rendered("sounds/bgm_title.json"));
}

TEST(SoundBank, WithASoundOutputTheSamplesAreRenderedAndHandedOver) {
  Session h({kAssets, ""});
  CountingOut out;
  // Attached before the scene loads, because loading is what starts the tune.
  h.engine().setAudioOut(&out);
  h.scene("title");
  EXPECT_TRUE(h.engine().sounds().rendered("sounds/bgm_title.json"));
  EXPECT_GT(out.samples, size_t(kSynthRate)) << "at least a second of music";
  // out is declared after h and so destroyed first; detaching it keeps the session from holding a
  // dead output while it shuts down.
  h.engine().setAudioOut(nullptr);
}

TEST(SoundBank, ThreadsAskingForOneClipGetTheSameSamplesRenderedOnce) {
  AssetRoot root(kAssets);
  SoundBank bank(root);
  const Pcm* seen[4] = {};
  std::vector<std::thread> threads;
  // Each thread writes only its own element of seen, with i captured by value, so the array needs
  // no lock. It is read after every join.
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([&, i] { seen[i] = &bank.get("sounds/bgm_title.json"); });
  for (auto& t : threads) t.join();
  // Equal addresses mean that all four threads were given one and the same clip.
  for (const Pcm* p : seen) EXPECT_EQ(p, seen[0]);
  EXPECT_FALSE(seen[0]->samples.empty());
}

TEST(SoundBank, MusicLetGoIsRenderedAgainTheSameAndEffectsStay) {
  AssetRoot root(kAssets);
  SoundBank bank(root);
  // A copy, not a reference, since this clip is let go below and its samples are compared
  // afterwards.
  std::vector<int16_t> title = bank.get("sounds/bgm_title.json").samples;
  const Pcm& kept = bank.get("sounds/bgm_select.json");
  bank.get("sounds/coin.json");
  // The callback answers true for a clip that must stay. It compares addresses, so it keeps
  // exactly the object that kept refers to.
  bank.releaseMusic([&](const Pcm& pcm) { return &pcm == &kept; });
  EXPECT_FALSE(bank.rendered("sounds/bgm_title.json")) << "not kept: let go";
  EXPECT_TRUE(bank.rendered("sounds/bgm_select.json")) << "kept";
  EXPECT_TRUE(bank.rendered("sounds/coin.json")) << "an effect stays";
  EXPECT_EQ(&bank.get("sounds/bgm_select.json"), &kept) << "in place";
  // This get has to render the clip again, so equal samples show that rendering gives the same
  // result each time.
  EXPECT_EQ(bank.get("sounds/bgm_title.json").samples, title) << "heard again, the same";
}

TEST(SoundBank, ABrokenRecipeFailsEveryTimeItIsAskedFor) {
  AssetRoot root(kAssets);
  SoundBank bank(root);
  EXPECT_THROW(bank.seconds("sounds/no_such_sound.json"), LoadError);
  EXPECT_THROW(bank.get("sounds/no_such_sound.json"), LoadError);
  // Asked a second time on purpose: a failed first call must not leave an empty clip behind that
  // later calls would return.
  EXPECT_THROW(bank.get("sounds/no_such_sound.json"), LoadError) << "the failure is kept";
}

}  // namespace
}  // namespace gu::test
