#include "session/script.h"

#include <cmath>
#include <ostream>
#include <sstream>

#include "platform/ads/offline_ads.h"
#include "state/inisial.h"
#include "state/statics.h"

namespace gu {

namespace {

struct LineReader {
  std::istringstream in;
  int line;
  std::string word() {
    std::string w;
    if (!(in >> w)) throw SessionError(std::to_string(line) + ": the line ends too soon");
    return w;
  }
  double number() {
    std::string w = word();
    char* end = nullptr;
    double v = std::strtod(w.c_str(), &end);
    if (w.empty() || *end || !std::isfinite(v))
      throw SessionError(std::to_string(line) + ": expected a number, got \"" + w + "\"");
    return v;
  }
  Target target() {
    std::string kind = word();
    if (kind == "name") return Target::name(word());
    if (kind == "tag") return Target::tag(word());
    if (kind == "world" || kind == "canvas") {
      float x = float(number()), y = float(number());
      return kind == "world" ? Target::world(x, y) : Target::canvas(x, y);
    }
    throw SessionError(std::to_string(line) + ": a target is name, tag, world or canvas, got \"" +
                       kind + "\"");
  }
  void end() {
    std::string extra;
    if (in >> extra) throw SessionError(std::to_string(line) + ": unexpected \"" + extra + "\"");
  }
};

bool yesNo(LineReader& r) {
  std::string w = r.word();
  if (w != "yes" && w != "no")
    throw SessionError(std::to_string(r.line) + ": expected yes or no, got \"" + w + "\"");
  return w == "yes";
}

// `ads fill yes|no` (both clients) and `ads fill first|second yes|no`: whether later loads of
// the offline adverts succeed.
void adsLine(Session& h, LineReader& r) {
  if (r.word() != "fill") throw SessionError(std::to_string(r.line) + ": expected \"ads fill\"");
  OfflineAds* ads = offlineAds(h.engine());
  if (!ads) throw SessionError(std::to_string(r.line) + ": this run has no offline adverts");
  std::string which = r.word();
  bool first = ads->config().fillFirst, second = ads->config().fillSecond;
  if (which == "yes" || which == "no") {
    first = second = which == "yes";
  } else if (which == "first") {
    first = yesNo(r);
  } else if (which == "second") {
    second = yesNo(r);
  } else {
    throw SessionError(std::to_string(r.line) + ": expected yes, no, first or second, got \"" +
                       which + "\"");
  }
  r.end();
  ads->setFill(first, second);
}

}  // namespace

void runScript(Session& h, const std::string& script, std::ostream& out) {
  std::istringstream lines(script);
  std::string text;
  int number = 0;
  while (std::getline(lines, text)) {
    ++number;
    if (auto hash = text.find('#'); hash != std::string::npos) text = text.substr(0, hash);
    LineReader r{std::istringstream(text), number};
    std::string cmd;
    if (!(r.in >> cmd)) continue;
    auto fail = [&](const std::string& msg) {
      throw SessionError(std::to_string(number) + ": " + msg);
    };
    try {
      if (cmd == "seed") {
        double s = r.number();
        h.engine().random().reseed(uint64_t(int64_t(s)));
      } else if (cmd == "scene") {
        std::string name = r.word();
        r.end();
        h.scene(name);
        continue;
      } else if (cmd == "set") {
        std::string field = r.word(), value = r.word();
        if (!Inisial::setField(field, value)) {
          char* e = nullptr;
          long v = std::strtol(value.c_str(), &e, 10);
          if (value.empty() || *e || !Statics::set(field, int(v)))
            fail("cannot set \"" + field + "\" to \"" + value + "\"");
        }
      } else if (cmd == "store") {
        std::string key = r.word();
        double v = r.number();
        if (v != std::floor(v) || v < INT32_MIN || v > INT32_MAX)
          fail("a stored value is a 32-bit integer");
        h.store().set(key, int(v));
      } else if (cmd == "dt") {
        double v = r.number();
        if (v <= 0 || v > 10) fail("a step length is above 0 and at most 10 seconds");
        h.setDt(float(v));
      } else if (cmd == "step") {
        double n = r.number();
        if (n < 0 || n != std::floor(n) || n > 1e7) fail("step takes a whole number of frames");
        r.end();
        h.step(int(n));
        continue;
      } else if (cmd == "wait") {
        double s = r.number();
        if (s < 0 || s > 1e5) fail("wait takes a number of seconds");
        r.end();
        h.wait(s);
        continue;
      } else if (cmd == "tap") {
        Target t = r.target();
        r.end();
        h.tap(t);
        continue;
      } else if (cmd == "press") {
        Target t = r.target();
        r.end();
        h.press(t);
        continue;
      } else if (cmd == "move") {
        Target t = r.target();
        r.end();
        h.move(t);
        continue;
      } else if (cmd == "release") {
        r.end();
        h.release();
        continue;
      } else if (cmd == "drag") {
        Target from = r.target();
        if (r.word() != "to") fail("expected \"drag T to U\"");
        Target to = r.target();
        r.end();
        h.drag(from, to);
        continue;
      } else if (cmd == "hold") {
        Target t = r.target();
        double s = r.number();
        r.end();
        h.hold(t, s);
        continue;
      } else if (cmd == "ads") {
        adsLine(h, r);
        continue;
      } else if (cmd == "dump") {
        r.end();
        out << h.dump().dump() << "\n";
        continue;
      } else {
        fail("unknown command \"" + cmd + "\"");
      }
      r.end();
    } catch (const SessionError& e) {
      std::string what = e.what();
      if (what.rfind(std::to_string(number) + ":", 0) == 0) throw;
      throw SessionError(std::to_string(number) + ": " + what);
    }
  }
}

}  // namespace gu
