/*
 * Points XCOMPOSEFILE at an empty table on construction and puts the earlier value back, or unsets
 * it, on restore().
 */
#include "backends/sdl/compose_table.h"

#include <cstdio>
#include <cstdlib>

namespace gu::desktop {

namespace {
constexpr const char* kVariable = "XCOMPOSEFILE";
constexpr const char* kEmptyTable = "/dev/null";
}  // namespace

EmptyComposeTable::EmptyComposeTable() {
  // Copied before setenv, which may invalidate the pointer getenv returned.
  if (const char* own = std::getenv(kVariable)) players_ = own;
  active_ = ::setenv(kVariable, kEmptyTable, 1) == 0;
}

void EmptyComposeTable::restore() {
  if (!active_) return;
  active_ = false;
  int failed = players_ ? ::setenv(kVariable, players_->c_str(), 1) : ::unsetenv(kVariable);
  if (failed != 0) std::perror("goingup: XCOMPOSEFILE");
}

}  // namespace gu::desktop
