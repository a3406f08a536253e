#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/assets/load_error.h"
#include "platform/scene/engine_view.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace gu {

namespace {

struct Reader {
  const AssetRoot& assets;
  std::string file;

  [[noreturn]] void fail(const std::string& place, const std::string& msg) const {
    throw LoadError(file, place, msg);
  }
  float number(const Json& v, const std::string& place) const {
    if (!v.is_number()) fail(place, "expected a number, got " + describeJson(v));
    return v.get<float>();
  }
  Vec2 vec2(const Json& v, const std::string& place) const {
    if (!v.is_array() || v.size() != 2) fail(place, "expected [x, y], got " + describeJson(v));
    return {number(v[0], place + "/0"), number(v[1], place + "/1")};
  }

  template <class T, class F>
  std::vector<Key<T>> keys(const Json& list, const std::string& place, F value) const {
    if (!list.is_array() || list.empty())
      fail(place, "expected a list of [time, value] keys, got " + describeJson(list));
    std::vector<Key<T>> out;
    for (size_t i = 0; i < list.size(); ++i) {
      std::string p = pointerJoin(place, i);
      const Json& k = list[i];
      if (!k.is_array() || k.size() != 2) fail(p, "expected [time, value], got " + describeJson(k));
      float t = number(k[0], p + "/0");
      if (t < 0) fail(p + "/0", "a key time cannot be negative");
      if (!out.empty() && t < out.back().time) fail(p + "/0", "key times must not go backwards");
      out.push_back({t, value(k[1], p + "/1")});
    }
    return out;
  }

  ClipTrack track(const Json& j, const std::string& place) const {
    if (!j.is_object()) fail(place, "expected a track object, got " + describeJson(j));
    ClipTrack t;
    for (auto& [key, v] : j.items()) {
      std::string p = pointerJoin(place, key);
      if (key == "target") {
        if (!v.is_string()) fail(p, "expected an object name, got " + describeJson(v));
        t.target = v.get<std::string>();
      } else if (key == "sprite") {
        t.sprite = keys<std::string>(v, p, [&](const Json& s, const std::string& sp) {
          if (!s.is_string()) fail(sp, "expected a sprite path, got " + describeJson(s));
          if (s.get<std::string>().rfind('@', 0) != 0)
            assets.requireFile(s.get<std::string>(), file, sp);
          return s.get<std::string>();
        });
      } else if (key == "offset" || key == "scale") {
        auto list =
            keys<Vec2>(v, p, [&](const Json& s, const std::string& sp) { return vec2(s, sp); });
        (key == "offset" ? t.offset : t.scale) = std::move(list);
      } else if (key == "rotation" || key == "alpha") {
        auto list =
            keys<float>(v, p, [&](const Json& s, const std::string& sp) { return number(s, sp); });
        (key == "rotation" ? t.rotation : t.alpha) = std::move(list);
      } else {
        fail(p, "unknown track key \"" + key + "\"");
      }
    }
    return t;
  }

  Clip clip(const Json& j, const std::string& place) const {
    if (!j.is_object()) fail(place, "expected a state object, got " + describeJson(j));
    Clip c;
    for (auto& [key, v] : j.items()) {
      std::string p = pointerJoin(place, key);
      if (key == "length") {
        c.length = number(v, p);
        if (c.length < 0) fail(p, "a clip length cannot be negative");
      } else if (key == "loop") {
        if (!v.is_boolean()) fail(p, "expected true or false, got " + describeJson(v));
        c.loop = v.get<bool>();
      } else if (key == "reduced") {
        std::string how = v.is_string() ? v.get<std::string>() : "";
        if (v.is_number())
          c.reducedAt = number(v, p);
        else if (how == "still")
          c.reducedAt = 0;
        else if (how == "cut")
          c.reducedAt = std::numeric_limits<float>::max();
        else
          fail(p, "expected \"cut\", \"still\" or a time, got " + describeJson(v));
        if (c.reducedAt < 0) fail(p, "a time cannot be negative");
      } else if (key == "tracks") {
        if (!v.is_array()) fail(p, "expected a list of tracks, got " + describeJson(v));
        for (size_t i = 0; i < v.size(); ++i) c.tracks.push_back(track(v[i], pointerJoin(p, i)));
      } else {
        fail(p, "unknown state key \"" + key + "\"");
      }
    }
    return c;
  }
};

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
  auto c = std::make_shared<AnimController>();
  c->file = r.file;
  if (!j.is_object()) r.fail("", "expected an animation controller object");
  for (auto& [key, v] : j.items()) {
    std::string p = pointerJoin("", key);
    if (key == "parameters") {
      if (!v.is_object()) r.fail(p, "expected an object of name: true/false");
      for (auto& [name, def] : v.items()) {
        if (!def.is_boolean())
          r.fail(pointerJoin(p, name), "expected true or false, got " + describeJson(def));
        c->parameters[name] = def.get<bool>();
      }
    } else if (key == "default") {
      if (!v.is_string()) r.fail(p, "expected a state name, got " + describeJson(v));
      c->defaultState = v.get<std::string>();
    } else if (key == "states") {
      if (!v.is_object() || v.empty()) r.fail(p, "expected an object of states");
      for (auto& [name, s] : v.items()) c->states[name] = r.clip(s, pointerJoin(p, name));
    } else if (key == "sprites") {
      if (!v.is_string()) r.fail(p, "expected a sprite folder, got " + describeJson(v));
      c->spriteSet = v.get<std::string>();
    } else if (key != "transitions") {
      r.fail(p, "unknown key \"" + key + "\"");
    }
  }
  if (c->states.empty()) r.fail("/states", "a controller needs at least one state");
  if (c->defaultState.empty()) c->defaultState = c->states.begin()->first;
  if (!c->states.count(c->defaultState)) r.fail("/default", "no state \"" + c->defaultState + "\"");

  if (j.contains("transitions")) {
    const Json& list = j["transitions"];
    if (!list.is_array()) r.fail("/transitions", "expected a list of transitions");
    for (size_t i = 0; i < list.size(); ++i) {
      std::string p = pointerJoin("/transitions", i);
      const Json& t = list[i];
      if (!t.is_object()) r.fail(p, "expected a transition object");
      AnimTransition tr;
      for (auto& [key, v] : t.items()) {
        std::string kp = pointerJoin(p, key);
        if (key == "from" || key == "to") {
          if (!v.is_string()) r.fail(kp, "expected a state name, got " + describeJson(v));
          std::string s = v.get<std::string>();
          if (!(key == "from" && s == "any") && !c->states.count(s))
            r.fail(kp, "no state \"" + s + "\"");
          (key == "from" ? tr.from : tr.to) = s;
        } else if (key == "when") {
          if (!v.is_object()) r.fail(kp, "expected an object of parameter: true/false");
          for (auto& [name, val] : v.items()) {
            if (!c->parameters.count(name))
              r.fail(pointerJoin(kp, name), "no parameter \"" + name + "\"");
            if (!val.is_boolean())
              r.fail(pointerJoin(kp, name), "expected true or false, got " + describeJson(val));
            tr.when.push_back({name, val.get<bool>()});
          }
        } else if (key == "at_end") {
          if (!v.is_boolean()) r.fail(kp, "expected true or false, got " + describeJson(v));
          tr.atEnd = v.get<bool>();
        } else {
          r.fail(kp, "unknown key \"" + key + "\"");
        }
      }
      if (tr.from.empty() || tr.to.empty()) r.fail(p, "a transition needs \"from\" and \"to\"");
      c->transitions.push_back(std::move(tr));
    }
  }
  for (auto& [name, clip] : c->states)
    for (auto& t : clip.tracks) {
      if (std::find(c->targets.begin(), c->targets.end(), t.target) == c->targets.end())
        c->targets.push_back(t.target);
      for (auto& k : t.sprite)
        if (k.value.rfind('@', 0) == 0) c->usesSpriteSet = true;
    }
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
  // The reactions come first, so a flag set true always shows its look.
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
  c->targets.clear();
  for (auto& [name, clip] : c->states)
    for (const ClipTrack& t : clip.tracks)
      if (std::find(c->targets.begin(), c->targets.end(), t.target) == c->targets.end())
        c->targets.push_back(t.target);
  for (auto& [name, clip] : c->states)
    for (ClipTrack& t : clip.tracks)
      for (Key<std::string>& k : t.sprite) {
        if (k.value.rfind('@', 0) != 0) continue;
        if (c->spriteSet.empty())
          fail(base.file + " names \"" + k.value + "\" but no sprite set is given");
        k.value = c->spriteSet + "/" + k.value.substr(1) + ".svg";
        if (!assets.exists(k.value))
          fail("the sprite set " + c->spriteSet + " has no picture " + k.value);
      }
  return c;
}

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
