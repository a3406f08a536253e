// The same seed and the same input give the same game, to the last byte of every dump. The
// walkthroughs in tests/fixtures/walkthroughs are pinned by the hash of what they print: a
// change that moves one is a change of behaviour, and its new hash goes in with a commit that
// says why.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>

#include "game.h"
#include "session/script.h"
#include "session/session.h"
#include "state/inisial.h"

namespace gu::test {
namespace {

struct PinnedRun {
  const char* script;  // under tests/fixtures/walkthroughs
  uint64_t hash;       // FNV-1a of everything the run prints
  const char* reason;
};

const PinnedRun kPinned[] = {
    {"stage01.script", 0x64893bb49ce58412ull, "floor 1 won with the banana, then on to floor 2"},
    {"stage07.script", 0x268d8abd26a10d27ull, "floor 7's quiz: a right answer, then a wrong one"},
    {"stage09.script", 0x6791b285d8a0a182ull,
     "floor 9's capsule machine: random capsules from the seed"},
    {"stage15.script", 0xf1767b2d0e9c8093ull, "floor 15: the ball bought at the stall and thrown"},
};

uint64_t fnv1a(const std::string& text) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::string printed(const std::string& scriptName) {
  std::ifstream in(std::string(GOINGUP_SOURCE_DIR) + "/tests/fixtures/walkthroughs/" + scriptName);
  std::stringstream script;
  script << in.rdbuf();
  game::programStart();
  Session session({std::string(GOINGUP_SOURCE_DIR) + "/assets", ""});
  std::ostringstream out;
  runScript(session, script.str(), out);
  return out.str();
}

std::string hex(uint64_t h) {
  std::ostringstream out;
  out << "0x" << std::hex << h << "ull";
  return out.str();
}

TEST(Determinism, EachPinnedWalkthroughPrintsWhatItPrintedWhenItWasPinned) {
  for (const PinnedRun& run : kPinned) {
    std::string first = printed(run.script);
    ASSERT_FALSE(first.empty()) << run.script << " printed nothing";
    EXPECT_EQ(printed(run.script), first) << run.script << ": the same run twice differs";
    EXPECT_EQ(hex(fnv1a(first)), hex(run.hash))
        << run.script << " (" << run.reason << ") now prints something else; if the change of "
        << "behaviour is meant, pin the new hash and say why in the commit";
  }
}

}  // namespace
}  // namespace gu::test
