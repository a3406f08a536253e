#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

#include "platform/anim/anim_loading.h"
#include "platform/assets/asset_root.h"
#include "platform/assets/json_object.h"
#include "platform/assets/load_error.h"
#include "platform/render/sprite.h"
#include "platform/scene/engine_view.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace gu {

namespace {

// Bounds of a clip's time and of a pose's numbers, so a typo such as 60000 for 0.6 is refused
// where it is written, and every number read fits a float.
constexpr NumberRange kClipSeconds{0, 600};
constexpr NumberRange kPoseValue{-100000, 100000};
constexpr size_t kMaxKeys = 1000;
constexpr size_t kMaxTracks = 64;
constexpr size_t kMaxTransitions = 256;

std::vector<std::string> keysOf(const Json& j) {
  std::vector<std::string> keys;
  if (j.is_object())
    for (auto& item : j.items()) keys.push_back(item.key());
  return keys;
}

bool startsWithAt(const std::string& s) {
  return s.rfind('@', 0) == 0;
}

// Controller files and an object's own looks (written in its scene) share one format; the
// reader knows the file it reads, so every fault names it and the JSON pointer of the value.
struct Reader {
  const AssetRoot& assets;
  std::string file;

  [[noreturn]] void fail(const std::string& place, const std::string& msg) const {
    throw LoadError(file, place, msg);
  }
  float number(const Json& v, const std::string& place, NumberRange range = kPoseValue) const {
    if (!v.is_number()) fail(place, "expected a number, got " + describeJson(v));
    if (!range.holds(v.get<double>()))
      fail(place, "expected a number " + range.describe() + ", got " + v.dump());
    return float(v.get<double>());
  }
  Vec2 vec2(const Json& v, const std::string& place) const {
    if (!v.is_array() || v.size() != 2) fail(place, "expected [x, y], got " + describeJson(v));
    return {number(v[0], place + "/0"), number(v[1], place + "/1")};
  }

  template <class T, class F>
  std::vector<Key<T>> keys(const JsonObject& o, const std::string& key, F value) const {
    const Json& list = o.array(key, 1, kMaxKeys);
    std::vector<Key<T>> out;
    for (size_t i = 0; i < list.size(); ++i) {
      std::string p = pointerJoin(o.where(key), i);
      const Json& k = list[i];
      if (!k.is_array() || k.size() != 2) fail(p, "expected [time, value], got " + describeJson(k));
      float t = number(k[0], p + "/0", kClipSeconds);
      if (!out.empty() && t < out.back().time) fail(p + "/0", "key times must not go backwards");
      out.push_back({t, value(k[1], p + "/1")});
    }
    return out;
  }

  ClipTrack track(const Json& j, const std::string& place) const {
    JsonObject o(j, place, file, {"target", "sprite", "offset", "scale", "rotation", "alpha"});
    ClipTrack t;
    if (o.has("target")) t.target = o.string("target");
    if (o.has("sprite"))
      t.sprite = keys<std::string>(o, "sprite", [&](const Json& s, const std::string& sp) {
        if (!s.is_string()) fail(sp, "expected a sprite path, got " + describeJson(s));
        if (!startsWithAt(s.get<std::string>())) assets.requireFile(s.get<std::string>(), file, sp);
        return s.get<std::string>();
      });
    auto vec2s = [&](const Json& s, const std::string& sp) { return vec2(s, sp); };
    auto numbers = [&](const Json& s, const std::string& sp) { return number(s, sp); };
    if (o.has("offset")) t.offset = keys<Vec2>(o, "offset", vec2s);
    if (o.has("scale")) t.scale = keys<Vec2>(o, "scale", vec2s);
    if (o.has("rotation")) t.rotation = keys<float>(o, "rotation", numbers);
    if (o.has("alpha")) t.alpha = keys<float>(o, "alpha", numbers);
    return t;
  }

  Clip clip(const Json& j, const std::string& place) const {
    JsonObject o(j, place, file, {"length", "loop", "reduced", "tracks"});
    Clip c;
    c.length = float(o.number("length", 0, kClipSeconds));
    c.loop = o.boolean("loop", false);
    if (o.has("reduced")) {
      const Json& v = o.raw("reduced");
      std::string how = v.is_string() ? v.get<std::string>() : "";
      if (v.is_number())
        c.reducedAt = float(o.number("reduced", 0, kClipSeconds));
      else if (how == "still")
        c.reducedAt = 0;
      else if (how == "cut")
        c.reducedAt = std::numeric_limits<float>::max();
      else
        o.fail("reduced", "expected \"cut\", \"still\" or a time, got " + describeJson(v));
    }
    if (o.has("tracks")) {
      const Json& list = o.array("tracks", 0, kMaxTracks);
      for (size_t i = 0; i < list.size(); ++i)
        c.tracks.push_back(track(list[i], pointerJoin(o.where("tracks"), i)));
    }
    return c;
  }

  // "parameters" and "states" of `o` join the controller; a name it has already is refused.
  void looks(const JsonObject& o, AnimController& c, const std::string& sharedFrom) const {
    auto taken = [&](const std::string& place, const std::string& what) {
      fail(place, what + " exists already in " + sharedFrom);
    };
    if (o.has("parameters")) {
      const Json& v = o.raw("parameters");
      JsonObject params(v, o.where("parameters"), file, keysOf(v));
      for (const std::string& name : keysOf(v)) {
        if (c.parameters.count(name)) taken(params.where(name), "a parameter \"" + name + "\"");
        c.parameters[name] = params.boolean(name, false);
      }
    }
    if (o.has("states")) {
      const Json& v = o.raw("states");
      JsonObject states(v, o.where("states"), file, keysOf(v));
      for (const std::string& name : keysOf(v)) {
        if (c.states.count(name)) taken(states.where(name), "a look \"" + name + "\"");
        c.states[name] = clip(v[name], states.where(name));
      }
    }
  }

  // The transitions of `o`, over the states and parameters `c` has by now.
  std::vector<AnimTransition> transitions(const JsonObject& o, const AnimController& c) const {
    std::vector<AnimTransition> out;
    if (!o.has("transitions")) return out;
    const Json& list = o.array("transitions", 0, kMaxTransitions);
    std::vector<std::string> parameters;
    for (auto& [name, value] : c.parameters) parameters.push_back(name);
    for (size_t i = 0; i < list.size(); ++i) {
      JsonObject t(list[i], pointerJoin(o.where("transitions"), i), file,
                   {"from", "to", "when", "at_end"});
      AnimTransition tr;
      auto state = [&](const char* key, bool orAny) {
        t.required(key);
        std::string name = t.string(key);
        if (!(orAny && name == "any") && !c.states.count(name))
          t.fail(key, "no state \"" + name + "\"");
        return name;
      };
      tr.from = state("from", true);
      tr.to = state("to", false);
      if (t.has("when")) {
        const Json& v = t.raw("when");
        JsonObject when(v, t.where("when"), file, parameters);
        for (const std::string& name : keysOf(v))
          tr.when.push_back({name, when.boolean(name, false)});
      }
      tr.atEnd = t.boolean("at_end", false);
      out.push_back(std::move(tr));
    }
    return out;
  }
};

// Every track target any state names, in the order first named.
void collectTargets(AnimController& c) {
  c.targets.clear();
  for (auto& [name, clip] : c.states)
    for (const ClipTrack& t : clip.tracks)
      if (std::find(c.targets.begin(), c.targets.end(), t.target) == c.targets.end())
        c.targets.push_back(t.target);
}

template <class T>
T lerp(const T& a, const T& b, float f);
template <>
float lerp(const float& a, const float& b, float f) {
  return a + (b - a) * f;
}
template <>
Vec2 lerp(const Vec2& a, const Vec2& b, float f) {
  return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
}

// Holds the first value before the first key and the last value after the last, and blends
// linearly between. With keys 10 at time 1 and 20 at time 3, t = 1.5 gives f = 0.25 and the value
// 12.5.
template <class T>
T sample(const std::vector<Key<T>>& keys, float t) {
  if (t <= keys.front().time) return keys.front().value;
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t < keys[i].time) {
      float span = keys[i].time - keys[i - 1].time;
      float f = span > 0 ? (t - keys[i - 1].time) / span : 1;
      return lerp(keys[i - 1].value, keys[i].value, f);
    }
  }
  return keys.back().value;
}

// Pictures cannot be blended, so the last key at or before t wins: keys at 0, 0.2 and 0.4 with t =
// 0.3 give the second. Before the first key the first picture shows. The reference points into the
// keys and lives only as long as they do.
const std::string& sampleStep(const std::vector<Key<std::string>>& keys, float t) {
  const std::string* v = &keys.front().value;
  for (auto& k : keys)
    if (t >= k.time) v = &k.value;
  return *v;
}

}  // namespace

std::shared_ptr<const AnimController> loadAnimController(const AssetRoot& assets,
                                                         const std::string& rel) {
  Reader r{assets, assets.shownName(rel)};
  Json j = assets.readJson(rel);
  JsonObject top(j, "", r.file, {"sprites", "default", "parameters", "states", "transitions"});
  auto c = std::make_shared<AnimController>();
  c->file = r.file;
  if (top.has("sprites")) c->spriteSet = top.string("sprites");
  top.required("states");  // a file without the key is told so as every loader tells it
  r.looks(top, *c, r.file);
  if (c->states.empty()) r.fail("/states", "a controller needs at least one state");
  c->defaultState = top.has("default") ? top.string("default") : c->states.begin()->first;
  if (!c->states.count(c->defaultState))
    top.fail("default", "no state \"" + c->defaultState + "\"");
  c->transitions = r.transitions(top, *c);
  collectTargets(*c);
  for (auto& [name, clip] : c->states)
    for (auto& t : clip.tracks)
      for (auto& k : t.sprite)
        if (startsWithAt(k.value)) c->usesSpriteSet = true;
  return c;
}

std::shared_ptr<const AnimController> specialiseController(const AnimController& base,
                                                           const AnimVariant& variant,
                                                           const AssetRoot& assets,
                                                           const std::string& file,
                                                           const std::string& place) {
  auto c = std::make_shared<AnimController>(base);
  c->usesSpriteSet = false;
  auto fail = [&](const std::string& msg) { throw LoadError(file, place, msg); };
  if (!variant.spriteSet.empty()) c->spriteSet = variant.spriteSet;
  // The object's own looks, read where its scene writes them; its reactions may name them.
  Reader reader{assets, file};
  std::optional<JsonObject> own;
  if (!variant.own.is_null()) {
    own.emplace(variant.own, place, file,
                std::vector<std::string>{"parameters", "states", "transitions", "props"});
    reader.looks(*own, *c, base.file);
  }
  std::vector<AnimTransition> reactions;
  for (const AnimVariant::Reaction& r : variant.reactions) {
    if (!c->states.count(r.state))
      fail("no look \"" + r.state + "\" in " + base.file + " for \"" + r.parameter + "\"");
    std::string state = r.state;
    if (!r.sprite.empty()) {
      // Its own picture: a copy of the look under the flag's name.
      state = r.parameter;
      if (c->states.count(state)) fail("a state \"" + state + "\" exists already in " + base.file);
      Clip clip = c->states.at(r.state);
      for (ClipTrack& t : clip.tracks)
        if (t.target.empty() && !t.sprite.empty()) t.sprite = {{0, r.sprite}};
      c->states[state] = std::move(clip);
    }
    c->parameters[r.parameter] = false;
    reactions.push_back({"any", state, {{r.parameter, true}}, false});
    reactions.push_back({state, c->defaultState, {{r.parameter, false}}, false});
  }
  std::vector<std::string> props;
  if (own) {
    std::vector<AnimTransition> its = reader.transitions(*own, *c);
    reactions.insert(reactions.end(), its.begin(), its.end());
    if (own->has("props")) {
      const Json& list = own->array("props", 1, kMaxTracks);
      for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is_string())
          reader.fail(pointerJoin(own->where("props"), i),
                      "expected a child's name, got " + describeJson(list[i]));
        props.push_back(list[i].get<std::string>());
      }
    }
  }
  // These come first, so a flag set true always shows its look.
  c->transitions.insert(c->transitions.begin(), reactions.begin(), reactions.end());
  // Only the looks this object can reach matter: a character's set need not draw them all.
  std::vector<std::string> reach{c->defaultState};
  for (size_t i = 0; i < reach.size(); ++i)
    for (const AnimTransition& t : c->transitions)
      if ((t.from == reach[i] || t.from == "any") &&
          std::find(reach.begin(), reach.end(), t.to) == reach.end())
        reach.push_back(t.to);
  for (auto it = c->states.begin(); it != c->states.end();)
    it = std::find(reach.begin(), reach.end(), it->first) == reach.end() ? c->states.erase(it)
                                                                         : std::next(it);
  c->transitions.erase(std::remove_if(c->transitions.begin(), c->transitions.end(),
                                      [&](const AnimTransition& t) {
                                        return !c->states.count(t.to) ||
                                               (t.from != "any" && !c->states.count(t.from));
                                      }),
                       c->transitions.end());
  // A prop (the floor's tub, beam or badge on her) is hidden in every look that does not fade it.
  for (const std::string& prop : props)
    for (auto& [name, clip] : c->states) {
      bool keyed = std::any_of(clip.tracks.begin(), clip.tracks.end(), [&](const ClipTrack& t) {
        return t.target == prop && !t.alpha.empty();
      });
      if (!keyed) clip.tracks.push_back(ClipTrack{prop, {}, {}, {}, {}, {{0, 0.0f}}});
    }
  collectTargets(*c);
  for (auto& [name, clip] : c->states)
    for (ClipTrack& t : clip.tracks)
      for (Key<std::string>& k : t.sprite) {
        if (!startsWithAt(k.value)) continue;
        if (c->spriteSet.empty())
          fail(base.file + " names \"" + k.value + "\" but no sprite set is given");
        k.value = c->spriteSet + "/" + k.value.substr(1) + ".svg";
        if (!assets.exists(k.value))
          fail("the sprite set " + c->spriteSet + " has no picture " + k.value);
      }
  return c;
}

// Targets are looked up once and kept as plain pointers, so the owner and its animated children
// must live as long as the animator is advanced. An empty name stands for the owner.
Animator::Animator(std::shared_ptr<const AnimController> controller, GameObject& owner)
    : controller_(std::move(controller)), owner_(owner) {
  params_ = controller_->parameters;
  state_ = controller_->defaultState;
  for (const std::string& name : controller_->targets) {
    GameObject* target = name.empty() ? &owner_ : owner_.findChild(name);
    if (!target) throw std::runtime_error("animation target \"" + name + "\" is not a child");
    targets_[name] = target;
  }
}

void Animator::setBool(const std::string& name, bool value) {
  auto it = params_.find(name);
  if (it != params_.end()) {
    if (value && !it->second) raised_[name] = ++raises_;
    it->second = value;
  } else if (EngineView* engine = owner_.scene().engine()) {
    engine->contentFault("the animator of \"" + owner_.name() + "\" (" + controller_->file +
                         ") has no parameter \"" + name + "\"");
  }
}

// An unknown name reads as false and, unlike in setBool, is not reported.
bool Animator::getBool(const std::string& name) const {
  auto it = params_.find(name);
  return it != params_.end() && it->second;
}

float Animator::normalizedTime() const {
  const Clip& clip = controller_->states.at(state_);
  return clip.length > 0 ? time_ / clip.length : 1.0f;
}

bool Animator::holds(const AnimTransition& t) const {
  for (auto& [name, value] : t.when)
    if (params_.at(name) != value) return false;
  return true;
}

unsigned Animator::raisedAt(const AnimTransition& t) const {
  unsigned at = 0;
  for (auto& [name, value] : t.when) {
    auto it = raised_.find(name);
    if (value && it != raised_.end()) at = std::max(at, it->second);
  }
  return at;
}

void Animator::advance(float dt, bool reducedMotion) {
  const Clip& current = controller_->states.at(state_);
  auto ready = [&](const AnimTransition& t) {
    return !(t.atEnd && time_ < current.length) && holds(t);
  };
  // One look at a time: of the looks reached from any state whose flags hold, the one whose
  // flag was raised last wins, and the look shown keeps its place against older ones (two flags
  // true together never alternate).
  const AnimTransition* newest = nullptr;
  bool shownHolds = false;
  unsigned shown = 0;
  for (const AnimTransition& t : controller_->transitions) {
    if (t.from != "any" || !ready(t)) continue;
    if (t.to == state_) {
      shownHolds = true;
      shown = std::max(shown, raisedAt(t));
    } else if (!newest || raisedAt(t) > raisedAt(*newest)) {
      newest = &t;
    }
  }
  for (const AnimTransition& t : controller_->transitions) {
    if (t.from != state_ && !(t.from == "any" && t.to != state_)) continue;
    if (!ready(t)) continue;
    if (t.from == "any" && (&t != newest || (shownHolds && raisedAt(t) <= shown))) continue;
    state_ = t.to;
    time_ = 0;
    break;
  }
  time_ += dt;
  apply(reducedMotion);
}

void Animator::apply(bool reducedMotion) {
  for (auto& [name, target] : targets_) target->pose() = AnimPose{};
  const Clip& clip = controller_->states.at(state_);
  float t = time_;
  if (clip.length > 0) t = clip.loop ? std::fmod(time_, clip.length) : std::min(time_, clip.length);
  float poseAt = t;
  if (reducedMotion && clip.reducedAt >= 0)
    poseAt =
        !clip.loop && time_ >= clip.length ? clip.length : std::min(clip.reducedAt, clip.length);
  for (const ClipTrack& track : clip.tracks) {
    GameObject* target = targets_.at(track.target);
    AnimPose& pose = target->pose();
    if (!track.sprite.empty() && target->sprite())
      target->sprite()->setImagePath(sampleStep(track.sprite, t));
    if (!track.offset.empty()) pose.offset = sample(track.offset, poseAt);
    if (!track.scale.empty()) pose.scale = sample(track.scale, poseAt);
    if (!track.rotation.empty()) pose.rotation = sample(track.rotation, poseAt);
    if (!track.alpha.empty()) pose.alpha = sample(track.alpha, poseAt);
  }
}

}  // namespace gu
