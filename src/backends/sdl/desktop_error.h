#pragma once
// Something the desktop cannot do (no display, no font): the program says it in one line and
// exits with status 1.
#include <stdexcept>

namespace gu::desktop {

class DesktopError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace gu::desktop
