// The desktop's language comes from the locale as the C library reads it: LC_ALL over
// LC_MESSAGES over LANG, an empty one counting as unset.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "backends/sdl/locale_language.h"

namespace gu::desktop {
namespace {

// Each row sets the three locale variables, asks localeLanguage() for its answer and compares it
// with the expected text. The variables belong to the whole process, so the test saves them first
// and puts them back at the end. An optional keeps unset apart from set but empty, which the
// LC_ALL row needs.
struct Env {
  std::optional<std::string> all, messages, lang;
  const char* expected;
  const char* why;
};

void put(const char* name, const std::optional<std::string>& value) {
  if (value)
    setenv(name, value->c_str(), 1);
  else
    unsetenv(name);
}

TEST(LocaleLanguage, TakesTheFirstOfLcAllLcMessagesAndLangThatIsSet) {
  const Env cases[] = {
      {std::nullopt, std::nullopt, "ja_JP.UTF-8", "ja_JP.UTF-8", "LANG alone"},
      {std::nullopt, "ja_JP.UTF-8", "en_GB.UTF-8", "ja_JP.UTF-8", "LC_MESSAGES over LANG"},
      {"en_US.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", "en_US.UTF-8", "LC_ALL over both"},
      {"", std::nullopt, "ja_JP.UTF-8", "ja_JP.UTF-8", "an empty LC_ALL is unset"},
      {std::nullopt, std::nullopt, std::nullopt, "", "no locale at all"},
  };
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  // Copied into strings, since a later setenv may invalidate what getenv returned.
  std::optional<std::string> saved[3];
  for (int i = 0; i < 3; ++i)
    if (const char* v = std::getenv(names[i])) saved[i] = v;
  for (const Env& c : cases) {
    put("LC_ALL", c.all);
    put("LC_MESSAGES", c.messages);
    put("LANG", c.lang);
    EXPECT_EQ(localeLanguage(), c.expected) << c.why;
  }
  // A variable that was absent was saved as nullopt, so put unsets it again.
  for (int i = 0; i < 3; ++i) put(names[i], saved[i]);
}

}  // namespace
}  // namespace gu::desktop
