// The browser's copy of the progress is read with the desktop file's checks, and a bad copy is
// set aside once, with one log line, and the game starts from nothing rather than from half.
#include <gtest/gtest.h>

#include "backends/web/store_mirror.h"
#include "platform/assets/json_file.h"

namespace gu::web {
namespace {

TEST(WebStore, KeptTextTheDesktopWouldRefuseIsRefused) {
  struct Case {
    const char* why;
    std::string text;
    const char* problem;  // part of what is said
  };
  const Case cases[] = {
      {"a number too big for a double", R"({"Stage": 1e999})", "a number too large for a double"},
      {"2^64 - 1, which a signed read takes for -1", R"({"Money": 18446744073709551615})",
       "/Money: 18446744073709551615 is outside the 32-bit range"},
      {"a key given twice", R"({"Money": 1, "Money": 99999})", "/Money: appears twice"},
      {"a key that is not UTF-8", "{\"Mon\xe9y\": 1}", "not JSON"},
      {"a fraction", R"({"Stage": 2.5})", "/Stage: the number 2.5 where an integer belongs"},
      {"not an object", "[2, 1400]", "not a JSON object"},
  };
  for (const Case& c : cases) {
    std::string problem;
    EXPECT_FALSE(StoreMirror::decode(c.text, &problem)) << c.why;
    EXPECT_NE(problem.find(c.problem), std::string::npos) << c.why << ": " << problem;
    EXPECT_TRUE(isValidUtf8(problem)) << c.why;
  }
  EXPECT_EQ(StoreMirror::decode(R"({"Money": 1400, "Stage": 2})"),
            (std::map<std::string, int>{{"Money", 1400}, {"Stage", 2}}));
}

TEST(WebStore, ABadCopyIsSetAsideOnceAndTheGameStartsAfresh) {
  std::optional<std::string> kept = R"({"Stage": 3, "Money": 1e999})";
  std::optional<std::string> aside;
  StorageSlot slot{[&] { return kept; }, [&](const std::string& t) { return kept = t, true; },
                   [&](const std::string& t) { aside = t, kept.reset(); }};
  for (int visit = 0; visit < 2; ++visit) {
    StoreMirror mirror(slot);
    MemoryStore store;
    Log log;
    mirror.load(store, log);
    EXPECT_TRUE(store.all().empty()) << "visit " << visit << ": nothing half-read is kept";
    EXPECT_EQ(log.lines().size(), visit == 0 ? 1u : 0u) << "visit " << visit;
  }
  EXPECT_EQ(aside, R"({"Stage": 3, "Money": 1e999})");
}

}  // namespace
}  // namespace gu::web
