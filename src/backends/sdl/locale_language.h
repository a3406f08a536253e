#pragma once
// The desktop's language: the locale the C library would show messages in.
#include <string>

namespace gu::desktop {

// LC_ALL, else LC_MESSAGES, else LANG: the first one set and not empty ("ja_JP.UTF-8"); ""
// when none is.
std::string localeLanguage();

}  // namespace gu::desktop
