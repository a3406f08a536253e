/*
 * Drives the game engine without a player: it owns the store, the log and the engine, and turns
 * gestures into pointer states fed to the engine frame by frame. Every gesture ends up in frame,
 * which passes on the press and release flags set by press and release. locate turns a target into
 * a canvas point, and dump gathers the state of the game as JSON.
 */
#include "session/session.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <sstream>

#include "game.h"
#include "platform/ads/offline_ads.h"
#include "platform/anim/animator.h"
#include "platform/input/pointer.h"
#include "platform/render/sprite.h"
#include "state/inisial.h"
#include "state/player_settings.h"
#include "state/saved_ranges.h"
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

Session::Session(const Options& options) {
  if (options.storeDir.empty()) {
    store_ = std::make_unique<MemoryStore>();
  } else {
    auto file = std::make_unique<FileStore>(options.storeDir, log_);
    // The result is not needed here: a folder that cannot be written leaves its reason in
    // storeProblem_ and the session still starts.
    file->canSave(storeProblem_);
    store_ = std::move(file);
  }
  // Done before the engine is made, since the engine is given this same store.
  keepSavedValuesInRange(*store_, log_);
  game::programStart();
  engine_ = game::makeEngine({options.assetsDir, store_.get(), &log_, options.strictContent});
  game::pickStartLanguage(*engine_, "");
  player_settings::apply(*engine_);
  if (OfflineAds* ads = offlineAds(*engine_); ads && !options.advertsFromSettings)
    ads->setFill(false, false);
}

Session::~Session() = default;

void Session::frame() {
  // A press or release is an edge that lasts one step. The pending flags are cleared before the
  // step and the pointer's own after it, so the next frame does not report the same press again.
  pointer_.wentDown = downNext_;
  pointer_.wentUp = upNext_;
  downNext_ = upNext_ = false;
  engine_->step(dt_, pointer_);
  pointer_.wentDown = pointer_.wentUp = false;
  if (frameHook_) frameHook_();
}

void Session::scene(const std::string& name) {
  engine_->loadScene(name);
  frame();
}

void Session::step(int frames) {
  for (int i = 0; i < frames; ++i) frame();
}

double Session::framesFor(double seconds) const {
  // The small subtraction absorbs rounding: a quotient of 4.0000001 gives 4 frames, not 5, while
  // 4.4 still gives 5. The max keeps the count from going below zero.
  return std::max(0.0, std::ceil(seconds / dt_ - 1e-6));
}

void Session::wait(double seconds) {
  step(int(framesFor(seconds)));
}

// Finds where a target is on the canvas at this moment. Among several shown objects with the same
// name or tag, the first in scene order is taken; with none, it throws.
Vec2 Session::locate(const Target& t) const {
  if (t.kind == Target::Kind::Canvas) return t.point;
  if (t.kind == Target::Kind::World) return engine_->worldToScreen(t.point);
  Scene* scene = engine_->scene();
  if (scene) {
    for (auto& o : scene->objects()) {
      if (!o->shownInHierarchy()) continue;
      if (t.kind == Target::Kind::Name ? o->name() != t.text : o->tag() != t.text) continue;
      Vec3 p = o->position();
      // The pose's offset is added so that the point follows the object's posed place, not just
      // its base position.
      Vec2 at{p.x + o->pose().offset.x, p.y + o->pose().offset.y};
      return o->isUi() ? at : engine_->worldToScreen(at);
    }
  }
  // A name with no shown scene object may still belong to something drawn, whose centre needs no
  // conversion. Tags have no such second chance.
  if (t.kind == Target::Kind::Name)
    for (const DrawItem& d : engine_->drawList().items)
      if (d.object && *d.object == t.text) return d.centre;
  throw SessionError("no shown object with " + t.describe());
}

void Session::press(const Target& t) {
  Vec2 at = locate(t);
  // A player cannot press what the screen does not show; a point given as such may lie anywhere
  // (a press there reaches nothing).
  if (!onCanvas(at) && (t.kind == Target::Kind::Name || t.kind == Target::Kind::Tag)) {
    char where[64];
    std::snprintf(where, sizeof where, "(%.0f, %.0f)", at.x, at.y);
    throw SessionError(t.describe() + " is off screen, at canvas " + where);
  }
  // Set only after the checks, so a refused press leaves the pointer as it was.
  pointer_.position = at;
  pointer_.held = true;
  downNext_ = true;
  frame();
}

void Session::move(const Target& t) {
  // The target is located once, before the first frame, so one that moves meanwhile is not
  // followed. Ten frames cover the way in equal parts: from 0 to 100 the stops are 10, 20 and so
  // on up to 100.
  Vec2 from = pointer_.position, to = locate(t);
  for (int i = 1; i <= 10; ++i) {
    float f = float(i) / 10;
    pointer_.position = {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f};
    frame();
  }
}

void Session::release() {
  // The position is kept, so the release lands where the last press or move left the pointer.
  pointer_.held = false;
  upNext_ = true;
  frame();
}

void Session::tap(const Target& t) {
  press(t);
  release();
}

void Session::drag(const Target& from, const Target& to) {
  press(from);
  move(to);
  release();
}

void Session::hold(const Target& t, double seconds) {
  press(t);
  // The press and the release each take a frame of their own on top of the wait.
  wait(seconds);
  release();
}

namespace {

std::string stem(const std::string& clip) {
  std::string s = clip;
  // The folder goes first, so a dot in its name cannot cut the text: "a.b/tap.wav" gives "tap".
  if (auto slash = s.rfind('/'); slash != std::string::npos) s = s.substr(slash + 1);
  if (auto dot = s.rfind('.'); dot != std::string::npos) s = s.substr(0, dot);
  return s;
}

Json vec(Vec3 v) {
  return Json::array({v.x, v.y, v.z});
}

}  // namespace

Json Session::dump() const {
  Json out;
  out["scene"] = engine_->sceneName();
  out["record"] = Inisial::toJson();
  out["statics"] = game::statics();
  // Made an object explicitly, because an empty store would otherwise be dumped as null instead of
  // {}.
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
      // Objects may share a name but JSON keys must differ: three called "Coin" become "Coin",
      // "Coin#2" and "Coin#3", in scene order.
      for (int n = 2; objects.contains(key); ++n) key = o->name() + "#" + std::to_string(n);
      Json j;
      j["shown"] = o->shownInHierarchy();
      j["position"] = vec(o->position());
      j["scale"] = vec(o->localScale());
      j["rotation"] = vec(o->rotation());
      if (o->sprite()) j["sprite"] = o->sprite()->image().path;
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

std::string Session::dumpText() const {
  // The -1 puts everything on one line, and replace swaps invalid UTF-8 for a substitute character
  // where the default would throw.
  return dump().dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace gu
