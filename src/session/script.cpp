/*
 * Plays a script on a session line by line. runScript checks a line, cuts its comment, finds the
 * command in kCommands and hands the rest to that command's function through a LineReader. The
 * functions read and check every argument, and call end, before they touch the session, so a
 * malformed line changes nothing. Lines run as they are read, so the effects and dumps of earlier
 * lines stand when a later one fails.
 */
#include "session/script.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <sstream>

#include "platform/ads/offline_ads.h"
#include "platform/assets/load_error.h"
#include "platform/assets/regular_file.h"
#include "state/inisial.h"
#include "state/statics.h"

namespace gu {

namespace {

// The longest a script may ask to wait or hold in one line, and the shortest step it may ask
// for: together they keep a wait's frame count a sane integer.
constexpr double kMaxSeconds = 1e5;
constexpr double kMinStep = 1e-4;
constexpr double kMaxCoordinate = 1e6;

// Reads one line's words from left to right. Any reader that meets something unfit calls fail,
// which throws with the line number in front, so callers need no error checks of their own.
struct LineReader {
  std::istringstream in;
  int line;
  [[noreturn]] void fail(const std::string& message) const {
    throw SessionError(std::to_string(line) + ": " + message);
  }
  // Words end at white space, so a name with a space in it cannot be given, and the carriage
  // return of a Windows line ending is skipped.
  std::string word() {
    std::string w;
    if (!(in >> w)) fail("the line ends too soon");
    return w;
  }
  double number() {
    std::string w = word();
    char* end = nullptr;
    double v = std::strtod(w.c_str(), &end);
    // *end catches trailing text such as "5s". isfinite refuses "inf" and "nan", and also "1e999",
    // which strtod turns into infinity.
    if (w.empty() || *end || !std::isfinite(v)) fail("expected a number, got \"" + w + "\"");
    return v;
  }
  // A point's coordinate, well inside what a float holds.
  float coordinate() {
    double v = number();
    if (std::fabs(v) > kMaxCoordinate) fail("a coordinate is within -1000000 and 1000000");
    return float(v);
  }
  Target target() {
    std::string kind = word();
    if (kind == "name") return Target::name(word());
    if (kind == "tag") return Target::tag(word());
    if (kind == "world" || kind == "canvas") {
      // Two declarations rather than two calls inside the argument list, where C++ does not fix
      // which one runs first and x and y could be swapped.
      float x = coordinate(), y = coordinate();
      return kind == "world" ? Target::world(x, y) : Target::canvas(x, y);
    }
    fail("a target is name, tag, world or canvas, got \"" + kind + "\"");
  }
  bool yesNo() {
    std::string w = word();
    if (w != "yes" && w != "no") fail("expected yes or no, got \"" + w + "\"");
    return w == "yes";
  }
  // Refuses leftover words, so "step 5 6" is an error rather than five frames.
  void end() {
    std::string extra;
    if (in >> extra) fail("unexpected \"" + extra + "\"");
  }
};

void seedLine(Session& h, LineReader& r, std::ostream&) {
  std::string w = r.word();
  auto seed = parseSeed(w);
  if (!seed) r.fail("a seed is a whole number from 0 to 18446744073709551615, got \"" + w + "\"");
  r.end();
  h.engine().random().reseed(*seed);
}

void sceneLine(Session& h, LineReader& r, std::ostream&) {
  std::string name = r.word();
  r.end();
  h.scene(name);
}

// A field of the global record, or a class-wide field as Class.field (a 32-bit integer).
void setLine(Session&, LineReader& r, std::ostream&) {
  std::string field = r.word(), value = r.word();
  r.end();
  // The global record is tried first; a field or value it does not take goes on to the class-wide
  // fields.
  if (Inisial::setField(field, value)) return;
  char* e = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would spoil
  // a good value.
  errno = 0;
  long long v = std::strtoll(value.c_str(), &e, 10);
  bool whole = !value.empty() && !*e && errno != ERANGE && v >= INT32_MIN && v <= INT32_MAX;
  if (!whole || !Statics::set(field, int(v)))
    r.fail("cannot set \"" + field + "\" to \"" + value + "\"");
}

void storeLine(Session& h, LineReader& r, std::ostream&) {
  std::string key = r.word();
  double v = r.number();
  // A double holds every 32-bit integer exactly, so nothing is lost on the way: "1e3" stores 1000
  // and "2.5" is refused.
  if (v != std::floor(v) || v < INT32_MIN || v > INT32_MAX)
    r.fail("a stored value is a 32-bit integer");
  r.end();
  h.store().set(key, int(v));
}

void dtLine(Session& h, LineReader& r, std::ostream&) {
  double v = r.number();
  // The lower bound also keeps zero out, since framesFor divides by the step length.
  if (v < kMinStep || v > 10) r.fail("a step length is from 0.0001 to 10 seconds");
  r.end();
  h.setDt(float(v));
}

const std::string kTooManyFrames =
    "more than " + std::to_string(kMaxFramesPerLine) + " frames in one line";

void stepLine(Session& h, LineReader& r, std::ostream&) {
  double n = r.number();
  if (n < 0 || n != std::floor(n)) r.fail("step takes a whole number of frames");
  // Checked while still a double, because converting a value too large for an int is undefined.
  if (n > kMaxFramesPerLine) r.fail(kTooManyFrames);
  r.end();
  h.step(int(n));
}

// A wait or hold at the current step length.
void checkFramesFor(const Session& h, LineReader& r, double seconds) {
  // Depends on the step length in force: "wait 100" is 10000 frames at 0.01 s, but at 0.00005 s
  // per frame less would fit.
  if (h.framesFor(seconds) > kMaxFramesPerLine) r.fail(kTooManyFrames);
}

void waitLine(Session& h, LineReader& r, std::ostream&) {
  double s = r.number();
  if (s < 0 || s > kMaxSeconds) r.fail("wait takes a number of seconds");
  checkFramesFor(h, r, s);
  r.end();
  h.wait(s);
}

// tap, press and move: a gesture at one target.
template <void (Session::*gesture)(const Target&)>
void targetLine(Session& h, LineReader& r, std::ostream&) {
  // The gesture is a template argument, so each instance is a plain function that fits the Command
  // table.
  Target t = r.target();
  r.end();
  (h.*gesture)(t);
}

void releaseLine(Session& h, LineReader& r, std::ostream&) {
  r.end();
  h.release();
}

void dragLine(Session& h, LineReader& r, std::ostream&) {
  Target from = r.target();
  // The first target has taken exactly its own words by now, so the next one must be "to".
  if (r.word() != "to") r.fail("expected \"drag T to U\"");
  Target to = r.target();
  r.end();
  h.drag(from, to);
}

void holdLine(Session& h, LineReader& r, std::ostream&) {
  Target t = r.target();
  double s = r.number();
  if (s < 0 || s > kMaxSeconds) r.fail("hold takes a number of seconds");
  checkFramesFor(h, r, s);
  r.end();
  h.hold(t, s);
}

// `ads fill yes|no` (both clients) and `ads fill first|second yes|no`: whether later loads of
// the offline adverts succeed.
void adsLine(Session& h, LineReader& r, std::ostream&) {
  if (r.word() != "fill") r.fail("expected \"ads fill\"");
  OfflineAds* ads = offlineAds(h.engine());
  if (!ads) r.fail("this run has no offline adverts");
  std::string which = r.word();
  // Starts from the present settings, so "ads fill first no" leaves the second client as it was.
  bool first = ads->config().fillFirst, second = ads->config().fillSecond;
  if (which == "yes" || which == "no") {
    first = second = which == "yes";
  } else if (which == "first") {
    first = r.yesNo();
  } else if (which == "second") {
    second = r.yesNo();
  } else {
    r.fail("expected yes, no, first or second, got \"" + which + "\"");
  }
  r.end();
  ads->setFill(first, second);
}

void dumpLine(Session& h, LineReader& r, std::ostream& out) {
  r.end();
  out << h.dumpText() << "\n";
}

struct Command {
  const char* name;
  void (*run)(Session&, LineReader&, std::ostream&);
};

// The language, one command a line (docs/scripted-runs.md).
constexpr Command kCommands[] = {
    {"seed", seedLine},
    {"scene", sceneLine},
    {"set", setLine},
    {"store", storeLine},
    {"dt", dtLine},
    {"step", stepLine},
    {"wait", waitLine},
    {"tap", targetLine<&Session::tap>},
    {"press", targetLine<&Session::press>},
    {"move", targetLine<&Session::move>},
    {"release", releaseLine},
    {"drag", dragLine},
    {"hold", holdLine},
    {"ads", adsLine},
    {"dump", dumpLine},
};

// Names must match exactly, case included; null means there is no such command.
const Command* findCommand(const std::string& name) {
  for (const Command& c : kCommands)
    if (name == c.name) return &c;
  return nullptr;
}

}  // namespace

void runScript(Session& h, const std::string& script, std::ostream& out) {
  std::istringstream lines(script);
  std::string text;
  int number = 0;
  while (std::getline(lines, text)) {
    ++number;
    // Made before the line is checked so that fail can already give the line number; the text is
    // put in further down.
    LineReader r{std::istringstream(), number};
    // Every name in a script ends up in JSON (a dump, a message): it must be text.
    if (!isValidUtf8(text)) r.fail("the line is not valid UTF-8");
    // A NUL would end the name early wherever it is shown, so the line is not taken.
    if (text.find('\0') != std::string::npos) r.fail("the line holds a NUL character");
    // A "#" starts a comment anywhere in the line, even inside a word, so no name can contain one.
    if (auto hash = text.find('#'); hash != std::string::npos) text = text.substr(0, hash);
    r.in.str(text);
    std::string name;
    // Blank and comment-only lines do nothing but still count in the numbering.
    if (!(r.in >> name)) continue;
    const Command* command = findCommand(name);
    if (!command) r.fail("unknown command \"" + name + "\"");
    try {
      command->run(h, r, out);
    } catch (const LoadError& e) {
      r.fail(e.what());  // a broken scene file
    } catch (const SessionError& e) {
      std::string what = e.what();
      if (what.rfind(std::to_string(number) + ":", 0) == 0) throw;
      r.fail(what);
    }
  }
}

// The size limit is passed to the read itself, and `problem` is set only on failure.
std::optional<std::string> readScriptFile(const std::string& path, std::string& problem) {
  std::string text, why;
  if (readRegularFile(path, kMaxScriptBytes, text, why)) return text;
  problem = "goingup: --script " + path + ": cannot read the script (" + why + ")";
  return std::nullopt;
}

}  // namespace gu
