/*
 * Turns the command line into an AppOptions, one argument at a time from left to right. A switch
 * sets its flag, and an option with a value also consumes the argument after it. The first bad
 * option ends the parse with a message in `error`, even after --help or --version; a repeated
 * option keeps its last value. Whether the options fit together is mostly left to the caller.
 */
#include "app/options.h"

#include <cstdlib>
#include <cstring>

#include "platform/services/random.h"

namespace gu {

// Printed as it stands by fputs, which adds no newline, so each line carries its own.
const char* const kUsage =
    "usage: goingup [--scene NAME] [--seed N] [--script FILE] [--screenshot PATH --frames N]\n"
    "               [--window WxH] [--fullscreen] [--mute] [--store DIR] [--assets DIR]\n"
    "               [--frame-log FILE]   (a CSV of every frame's times; F3 shows them)\n"
    "               [--paced]   (a script's or --frames run's frames at 60 Hz of real time)\n"
    "       goingup --headless --script FILE [--store DIR] [--assets DIR]\n"
    "       goingup --check [--assets DIR]   (load every scene and report the first fault)\n"
    "       goingup --version\n";

namespace {
// What only the desktop game does with a window; a headless run refuses them.
const char* const kDesktopOnly[] = {"--scene",      "--screenshot", "--frames",    "--window",
                                    "--fullscreen", "--mute",       "--frame-log", "--paced"};
}  // namespace

std::optional<AppOptions> parseOptions(int argc, char** argv, std::string& error) {
  AppOptions o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Advances the loop's own `i`, so the value is not read as an option next. Whatever follows is
    // taken, dashes or not: "--script --mute" names a script "--mute".
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    // strtoll clamps a number too large for it instead of failing, so callers must check the range
    // too.
    auto whole = [&](const std::string& s, long long& out) {
      char* end = nullptr;
      out = std::strtoll(s.c_str(), &end, 10);
      return !s.empty() && *end == 0;
    };
    std::string v;
    long long n = 0;
    // Only noted here, since --headless may come later on the line; runHeadless does the refusing.
    for (const char* name : kDesktopOnly)
      if (a == name) o.desktopOnly = a;
    if (a == "--headless")
      o.headless = true;
    else if (a == "--check")
      o.check = true;
    else if (a == "--help" || a == "-h")
      o.help = true;
    else if (a == "--version")
      o.version = true;
    else if (a == "--fullscreen")
      o.fullscreen = true;
    else if (a == "--mute")
      o.mute = true;
    else if (a == "--paced")
      o.paced = true;
    else if (a == "--script") {
      if (!value(o.script)) return std::nullopt;
    } else if (a == "--store") {
      if (!value(o.store)) return std::nullopt;
    } else if (a == "--assets") {
      if (!value(o.assets)) return std::nullopt;
    } else if (a == "--scene") {
      if (!value(o.scene)) return std::nullopt;
    } else if (a == "--frame-log") {
      if (!value(o.frameLog)) return std::nullopt;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return std::nullopt;
    } else if (a == "--seed") {
      if (!value(v)) return std::nullopt;
      o.seed = parseSeed(v);
      // Tests whether there is a seed, not its value: 0 is a valid seed.
      if (!o.seed) {
        error = "--seed takes a whole number from 0 to 18446744073709551615, got \"" + v + "\"";
        return std::nullopt;
      }
    } else if (a == "--frames") {
      if (!value(v)) return std::nullopt;
      // Zero is refused because `frames == 0` means no count was given; the upper limit keeps the
      // int conversion exact.
      if (!whole(v, n) || n < 1 || n > 1000000) {
        error = "--frames takes a number of frames";
        return std::nullopt;
      }
      o.frames = int(n);
    } else if (a == "--window") {
      if (!value(v)) return std::nullopt;
      // Digits, an x, digits and nothing else; each side checked whole, never wrapped.
      size_t x = v.find('x');
      long long w = 0, h = 0;
      // The digit check comes first because strtoll would accept leading spaces and a sign.
      // "450x800" splits into 450 and 800; "450x" leaves an empty side, which `whole` refuses.
      auto side = [&](const std::string& d, long long& out) {
        return d.find_first_not_of("0123456789") == std::string::npos && whole(d, out) &&
               out >= 100 && out <= 8000;
      };
      if (x == std::string::npos || !side(v.substr(0, x), w) || !side(v.substr(x + 1), h)) {
        error = "--window takes WIDTHxHEIGHT, e.g. 450x800";
        return std::nullopt;
      }
      o.windowWidth = int(w);
      o.windowHeight = int(h);
    } else {
      error = "unknown option " + a;
      return std::nullopt;
    }
  }
  // Done after the loop, so an explicit --frames wins in either order. Without a count or a script
  // the desktop game would start normal play, which takes no screenshot.
  if (!o.screenshot.empty() && o.frames == 0) o.frames = 1;
  return o;
}

}  // namespace gu
