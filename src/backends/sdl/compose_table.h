#pragma once
// When SDL opens the window system, X11's input method (and Wayland's keyboard) read the
// locale's whole compose table, thousands of lines for the common UTF-8 locales: ten to twenty
// milliseconds of the game's start, for typed text the game never takes (its keys are Esc, the
// back key and F3). While one of these lives, XCOMPOSEFILE names an empty table instead.
//
// The environment is shared by every thread and inherited by every program the game starts (a
// browser for a link), so: construct it before the game starts a thread, and restore() (or end
// it) once no other thread can be reading the environment, before the game starts any program.
#include <optional>
#include <string>

namespace gu::desktop {

class EmptyComposeTable {
 public:
  EmptyComposeTable();
  ~EmptyComposeTable() { restore(); }
  EmptyComposeTable(const EmptyComposeTable&) = delete;
  EmptyComposeTable& operator=(const EmptyComposeTable&) = delete;

  // Puts the player's own XCOMPOSEFILE back (or none, as before). Once is enough; again is a
  // no-op.
  void restore();

 private:
  bool active_ = false;
  std::optional<std::string> players_;  // their XCOMPOSEFILE, if they had one
};

}  // namespace gu::desktop
