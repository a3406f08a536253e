/*
 * Drives the game engine without a window, feeding it pointer input frame by frame and reporting
 * its state as JSON. Every gesture goes through frame(), which hands the queued press or release
 * to the engine for one step. runScript() reads a script line by line with a LineReader, calls the
 * matching Harness method and makes errors begin with the line number. Gestures, scene, step and
 * wait advance the game, while seed, set, store, dt and ads only change state for later frames.
 */
#include "backends/headless/harness.h"

#include <cmath>
#include <ostream>
#include <sstream>

#include "game.h"
#include "platform/ads/offline_ads.h"
#include "platform/anim/animator.h"
#include "platform/render/sprite.h"
#include "state/inisial.h"
#include "state/statics.h"

namespace gu {

std::string Target::describe() const {
  switch (kind) {
    case Kind::Name:
      return "name " + text;
    case Kind::Tag:
      return "tag " + text;
    case Kind::World:
      return "world " + std::to_string(point.x) + " " + std::to_string(point.y);
    case Kind::Canvas:
      return "canvas " + std::to_string(point.x) + " " + std::to_string(point.y);
  }
  return "";
}

Harness::Harness(const Options& options) {
  if (options.storeDir.empty())
    store_ = std::make_unique<MemoryStore>();
  else
    store_ = std::make_unique<FileStore>(options.storeDir, log_);
  game::programStart();
  engine_ = game::makeEngine({options.assetsDir, store_.get(), &log_});
  // Unless the options leave adverts to the settings, both clients start with fill off, so a
  // script has to turn them on with an `ads fill` line.
  if (OfflineAds* ads = offlineAds(*engine_); ads && !options.advertsFromSettings)
    ads->setFill(false, false);
}

Harness::~Harness() = default;

// The down and up edges queued by press() and release() must reach the engine for exactly one
// step. Clearing the queue before the step and the pointer's edges after it keeps one press from
// counting twice. The hook runs last and sees the finished step.
void Harness::frame() {
  pointer_.wentDown = downNext_;
  pointer_.wentUp = upNext_;
  downNext_ = upNext_ = false;
  engine_->step(dt_, pointer_);
  pointer_.wentDown = pointer_.wentUp = false;
  if (frameHook_) frameHook_();
}

void Harness::scene(const std::string& name) {
  engine_->loadScene(name);
  frame();
}

void Harness::step(int frames) {
  for (int i = 0; i < frames; ++i) frame();
}

void Harness::wait(double seconds) {
  // Rounds up so that at least the asked time passes; the 1e-6 removes floating-point excess that
  // would add a frame. With dt_ at 0.25, 1 second gives 4 frames and 1.1 seconds gives 5.
  int frames = int(std::ceil(seconds / dt_ - 1e-6));
  step(frames);
}

// Turns a target into a screen position. For a name or tag the first shown object in scene order
// wins, so duplicates further on cannot be reached.
Vec2 Harness::locate(const Target& t) const {
  if (t.kind == Target::Kind::Canvas) return t.point;
  if (t.kind == Target::Kind::World) return engine_->worldToScreen(t.point);
  Scene* scene = engine_->scene();
  if (scene) {
    for (auto& o : scene->objects()) {
      if (!o->shownInHierarchy()) continue;
      if (t.kind == Target::Kind::Name ? o->name() != t.text : o->tag() != t.text) continue;
      Vec3 p = o->position();
      Vec2 at{p.x + o->pose().offset.x, p.y + o->pose().offset.y};
      // A UI object's position is already in screen units; the others have to be converted.
      return o->isUi() ? at : engine_->worldToScreen(at);
    }
  }
  // Some drawn items have no matching scene object, so a name gets a second search in the draw
  // list, whose centres are used unconverted. Tags have no such fallback.
  if (t.kind == Target::Kind::Name)
    for (const DrawItem& d : engine_->drawList().items)
      if (d.object && *d.object == t.text) return d.centre;
  throw HarnessError("no shown object with " + t.describe());
}

// locate() throws before anything is changed, so a missing target leaves the pointer as it was.
// held stays set through later frames until release().
void Harness::press(const Target& t) {
  pointer_.position = locate(t);
  pointer_.held = true;
  downNext_ = true;
  frame();
}

// The goal is located once, before the first frame, so an object that moves meanwhile is not
// followed. From x 100 to 200 the pointer passes 110, 120 and so on, reaching 200 in the tenth
// frame.
void Harness::move(const Target& t) {
  Vec2 from = pointer_.position, to = locate(t);
  for (int i = 1; i <= 10; ++i) {
    float f = float(i) / 10;
    pointer_.position = {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f};
    frame();
  }
}

void Harness::release() {
  pointer_.held = false;
  upNext_ = true;
  frame();
}

void Harness::tap(const Target& t) {
  press(t);
  release();
}

// Takes 12 frames: one for the press, ten for the move, one for the release. The end target is
// located after the press frame, so it reflects whatever the press changed.
void Harness::drag(const Target& from, const Target& to) {
  press(from);
  move(to);
  release();
}

void Harness::hold(const Target& t, double seconds) {
  press(t);
  wait(seconds);
  release();
}

namespace {

// The folder is cut first so that a dot in a folder name is not taken for the extension:
// "a.b/door.open.ogg" becomes "door.open".
std::string stem(const std::string& clip) {
  std::string s = clip;
  if (auto slash = s.rfind('/'); slash != std::string::npos) s = s.substr(slash + 1);
  if (auto dot = s.rfind('.'); dot != std::string::npos) s = s.substr(0, dot);
  return s;
}

Json vec(Vec3 v) {
  return Json::array({v.x, v.y, v.z});
}

}  // namespace

// Hidden objects are listed too, with "shown" false. The "sprite", "animator", "state" and "ads"
// keys appear only where there is such a thing, so a reader must allow for their absence.
Json Harness::dump() const {
  Json out;
  out["scene"] = engine_->sceneName();
  out["record"] = Inisial::toJson();
  out["statics"] = game::statics();
  Json store = Json::object();
  for (auto& [k, v] : store_->all()) store[k] = v;
  out["store"] = store;
  out["log"] = log_.lines();
  Json sounds = Json::array();
  for (auto& clip : engine_->audio().played()) sounds.push_back(stem(clip));
  out["sounds"] = sounds;
  out["urls"] = engine_->openedUrls();
  Json objects = Json::object();
  if (Scene* scene = engine_->scene()) {
    for (auto& o : scene->objects()) {
      std::string key = o->name();
      // JSON keys must be unique, or a later object would overwrite an earlier one. Three objects
      // called Door become "Door", "Door#2" and "Door#3" in scene order.
      for (int n = 2; objects.contains(key); ++n) key = o->name() + "#" + std::to_string(n);
      Json j;
      j["shown"] = o->shownInHierarchy();
      j["position"] = vec(o->position());
      j["scale"] = vec(o->localScale());
      j["rotation"] = vec(o->rotation());
      if (o->sprite()) j["sprite"] = o->sprite()->image.path;
      if (o->animator()) {
        Json a = Json::object();
        for (auto& [name, value] : o->animator()->parameters()) a[name] = value;
        j["animator"] = a;
        j["state"] = o->animator()->currentState();
      }
      objects[key] = j;
    }
  }
  out["objects"] = objects;
  if (AdScreen* ads = engine_->adScreen()) out["ads"] = ads->state();
  return out;
}

namespace {

// Consumes one script line word by word. Its errors start with the line number, which runScript()
// relies on to pass them through unchanged.
struct LineReader {
  std::istringstream in;
  int line;
  std::string word() {
    std::string w;
    if (!(in >> w)) throw HarnessError(std::to_string(line) + ": the line ends too soon");
    return w;
  }
  double number() {
    std::string w = word();
    char* end = nullptr;
    double v = std::strtod(w.c_str(), &end);
    // strtod also accepts "inf" and "nan", hence the finite test; a leftover character, as in
    // "12px", fails on *end.
    if (w.empty() || *end || !std::isfinite(v))
      throw HarnessError(std::to_string(line) + ": expected a number, got \"" + w + "\"");
    return v;
  }
  Target target() {
    std::string kind = word();
    if (kind == "name") return Target::name(word());
    if (kind == "tag") return Target::tag(word());
    if (kind == "world" || kind == "canvas") {
      // Separate declarators fix the reading order, x before y; as two arguments of one call the
      // order would be unspecified.
      float x = float(number()), y = float(number());
      return kind == "world" ? Target::world(x, y) : Target::canvas(x, y);
    }
    throw HarnessError(std::to_string(line) + ": a target is name, tag, world or canvas, got \"" +
                       kind + "\"");
  }
  void end() {
    std::string extra;
    if (in >> extra) throw HarnessError(std::to_string(line) + ": unexpected \"" + extra + "\"");
  }
};

bool yesNo(LineReader& r) {
  std::string w = r.word();
  if (w != "yes" && w != "no")
    throw HarnessError(std::to_string(r.line) + ": expected yes or no, got \"" + w + "\"");
  return w == "yes";
}

// `ads fill yes|no` (both clients) and `ads fill first|second yes|no`: whether later loads of
// the offline adverts succeed.
void adsLine(Harness& h, LineReader& r) {
  if (r.word() != "fill") throw HarnessError(std::to_string(r.line) + ": expected \"ads fill\"");
  OfflineAds* ads = offlineAds(h.engine());
  if (!ads) throw HarnessError(std::to_string(r.line) + ": this run has no offline adverts");
  std::string which = r.word();
  // Starts from the present settings so that `ads fill first no` leaves the second client alone.
  bool first = ads->config().fillFirst, second = ads->config().fillSecond;
  if (which == "yes" || which == "no") {
    first = second = which == "yes";
  } else if (which == "first") {
    first = yesNo(r);
  } else if (which == "second") {
    second = yesNo(r);
  } else {
    throw HarnessError(std::to_string(r.line) + ": expected yes, no, first or second, got \"" +
                       which + "\"");
  }
  r.end();
  ads->setFill(first, second);
}

}  // namespace

// Stops at the first failing line, and what earlier lines did stays done. Commands that run frames
// or dump check for extra words before acting and then continue; the plain setters fall through to
// the shared r.end() after the if chain.
void runScript(Harness& h, const std::string& script, std::ostream& out) {
  std::istringstream lines(script);
  std::string text;
  int number = 0;
  while (std::getline(lines, text)) {
    ++number;
    // A # cuts the line wherever it stands, so no word of a script can contain one.
    if (auto hash = text.find('#'); hash != std::string::npos) text = text.substr(0, hash);
    LineReader r{std::istringstream(text), number};
    std::string cmd;
    if (!(r.in >> cmd)) continue;
    auto fail = [&](const std::string& msg) {
      throw HarnessError(std::to_string(number) + ": " + msg);
    };
    try {
      if (cmd == "seed") {
        double s = r.number();
        // The step through int64_t gives negative seeds a defined result: -1 becomes
        // 18446744073709551615.
        h.engine().random().reseed(uint64_t(int64_t(s)));
      } else if (cmd == "scene") {
        std::string name = r.word();
        r.end();
        h.scene(name);
        continue;
      } else if (cmd == "set") {
        std::string field = r.word(), value = r.word();
        // Inisial gets the first chance; only when it refuses is the value read as a whole number
        // and offered to Statics.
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
        // Zero must be refused because wait() divides by the step length.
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
    } catch (const HarnessError& e) {
      std::string what = e.what();
      // Errors raised by the Harness itself, such as locate() finding nothing, carry no line
      // number and get it here, as in "7: no shown object with name Door".
      if (what.rfind(std::to_string(number) + ":", 0) == 0) throw;
      throw HarnessError(std::to_string(number) + ": " + what);
    }
  }
}

}  // namespace gu
