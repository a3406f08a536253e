// The browser's copy of the progress is read with the desktop file's checks, and a bad copy is
// set aside once, with one log line, and the game starts from nothing rather than from half.
#include <gtest/gtest.h>

#include "backends/web/store_mirror.h"
#include "platform/assets/json_file.h"

namespace gu::web {
namespace {

// Each refusal has to return no values and also say why. The message is checked for valid UTF-8
// because it may quote a key from the bad text, and one of the cases has a broken key.
TEST(WebStore, KeptTextTheDesktopWouldRefuseIsRefused) {
  struct Case {
    const char* why;
    std::string text;
    const char* problem;  // part of what is said
  };
  // In the key that is not UTF-8, the escape stops at y, which is no hex digit. Byte E9 opens a
  // three-byte sequence that y cannot continue.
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
  // The problem pointer may be left out. The order of keys in the text does not matter, as the
  // result is a sorted map.
  EXPECT_EQ(StoreMirror::decode(R"({"Money": 1400, "Stage": 2})"),
            (std::map<std::string, int>{{"Money", 1400}, {"Stage", 2}}));
}

TEST(WebStore, ABadCopyIsSetAsideOnceAndTheGameStartsAfresh) {
  // These two locals play the browser's storage. The callbacks hold them by reference, so they
  // outlive the mirror made for each visit.
  std::optional<std::u16string> kept = u"{\"Stage\": 3, \"Money\": 1e999}";
  std::optional<std::u16string> aside;
  // In order: read, write, set aside. The write assigns first and then returns true through the
  // comma operator; it widens byte by byte, which suits ASCII text only.
  StorageSlot slot{
      [&] { return kept; },
      [&](const std::string& t) { return kept = std::u16string(t.begin(), t.end()), true; },
      [&] { aside = kept, kept.reset(); }};
  // Mirror, store and log are new on each visit, so only the slot carries over. The first visit
  // moves the bad text aside and logs once; the second finds nothing kept and logs nothing.
  for (int visit = 0; visit < 2; ++visit) {
    StoreMirror mirror(slot);
    MemoryStore store;
    Log log;
    mirror.load(store, log);
    // Stage 3 is readable by itself, but must not reach the store when Money beside it fails.
    EXPECT_TRUE(store.all().empty()) << "visit " << visit << ": nothing half-read is kept";
    EXPECT_EQ(log.lines().size(), visit == 0 ? 1u : 0u) << "visit " << visit;
  }
  // A second setting aside would have replaced this text with an empty optional, because kept is
  // already empty by then.
  EXPECT_EQ(aside, u"{\"Stage\": 3, \"Money\": 1e999}");
}

// The kept text crosses into the game whole: what the desktop refuses as a file is refused here,
// and what it reads is read the same.
TEST(WebStore, TheKeptTextIsReadUnitForUnitWithTheDesktopsRules) {
  // The text is 42 units long, at indexes 0 to 41, so a surrogate appended to it is reported at
  // unit 42.
  const std::u16string save = u"{\"Stage\": 5, \"End_Stage\": 5, \"Money\": 100}";
  struct Case {
    const char* why;
    std::u16string kept;
    const char* problem;  // "" when it is read
  };
  // The size limit counts UTF-8 bytes, not units: 400000 characters of three bytes each make
  // 1200000 bytes, over 1048576, though the units stay well below it. The NUL is built with a
  // count because a literal would end at it.
  const Case cases[] = {
      {"a NUL after a whole save, then more", save + std::u16string(1, u'\0') + u"}}garbage",
       "not JSON"},
      {"a lone high surrogate in a key", u"{\"Mon\xD800y\": 1}", "a lone surrogate at unit 5"},
      {"a lone low surrogate", u"{\"\xDC00\": 1}", "a lone surrogate at unit 2"},
      {"a high surrogate at the very end", save + std::u16string(1, char16_t(0xD83C)),
       "a lone surrogate at unit 42"},
      {"a high surrogate before a brace, which a careless decoder joins to it",
       u"{\"Stage\": 2\xD800}", "a lone surrogate"},
      {"over 1 MiB of spaces around a good save", save + std::u16string(1u << 20, u' '),
       "larger than 1048576 bytes"},
      {"under 1 MiB of units but over 1 MiB of bytes",
       u"{\"" + std::u16string(400000, u'\u3042') + u"\": 1}", "larger than 1048576 bytes"},
      {"a good save", save, ""},
      {"a key outside the basic plane, as a surrogate pair", u"{\"\xD83C\xDFB5\": 1}", ""},
  };
  for (const Case& c : cases) {
    std::string problem;
    auto values = StoreMirror::decodeKept(c.kept, &problem);
    // An empty expected problem marks a row that must be read. For those rows the search below
    // matches any text, so this line alone decides them.
    EXPECT_EQ(values.has_value(), *c.problem == 0) << c.why << ": " << problem;
    EXPECT_NE(problem.find(c.problem), std::string::npos) << c.why << ": " << problem;
    EXPECT_TRUE(isValidUtf8(problem)) << c.why;
  }
  EXPECT_EQ(StoreMirror::decodeKept(save),
            (std::map<std::string, int>{{"End_Stage", 5}, {"Money", 100}, {"Stage", 5}}));
  // The pair D83C DFB5 is one character, U+1F3B5, and must come out as a single four-byte
  // sequence, not as two three-byte halves.
  EXPECT_EQ(StoreMirror::decodeKept(u"{\"\xD83C\xDFB5\": 1}"),
            (std::map<std::string, int>{{"\xF0\x9F\x8E\xB5", 1}}));
}

}  // namespace
}  // namespace gu::web
