/*
 * Reads the environment anew on each call and returns the value unparsed, encoding suffix
 * included.
 */
#include "backends/sdl/locale_language.h"

#include <cstdlib>

namespace gu::desktop {

std::string localeLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return "";
}

}  // namespace gu::desktop
