#pragma once
// Animation state machines: boolean parameters, states that each play a clip, and transitions
// taken when their conditions hold. Clips key sprites (swapped) and transform poses (added on top
// of the object's transform when drawn, so scripts that move an object and clips that bob it do
// not fight), on the animated object or on named children.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/asset_root.h"
#include "platform/core/math.h"
#include "platform/render/sprite.h"

namespace gu {

class GameObject;

template <class T>
struct Key {
  float time;
  T value;
};

struct ClipTrack {
  std::string target;  // child name; empty = the animated object itself
  std::vector<Key<std::string>> sprite;
  std::vector<Key<Vec2>> offset;
  std::vector<Key<Vec2>> scale;
  std::vector<Key<float>> rotation;
  std::vector<Key<float>> alpha;
};

struct Clip {
  float length = 0;
  bool loop = false;
  std::vector<ClipTrack> tracks;
};

struct AnimTransition {
  std::string from;  // a state name, or "any"
  std::string to;
  std::vector<std::pair<std::string, bool>> when;
  bool atEnd = false;  // also wait for the clip to finish
};

struct AnimController {
  std::string file;                        // shown name, for messages
  std::map<std::string, bool> parameters;  // defaults
  std::map<std::string, Clip> states;
  std::string defaultState;
  std::vector<AnimTransition> transitions;
  std::vector<std::string> targets;  // every track target named by any state
};

// Reads a controller file; throws LoadError located by JSON pointer.
std::shared_ptr<const AnimController> loadAnimController(const AssetRoot& assets,
                                                         const std::string& rel);

class Animator {
 public:
  // Throws std::runtime_error naming the missing target when a track names no child.
  Animator(std::shared_ptr<const AnimController> controller, GameObject& owner);

  void setBool(const std::string& name, bool value);
  bool getBool(const std::string& name) const;
  const std::map<std::string, bool>& parameters() const { return params_; }

  const std::string& currentState() const { return state_; }
  float stateTime() const { return time_; }
  float normalizedTime() const;
  const AnimController& controller() const { return *controller_; }

  // Takes at most one transition, advances the clip and applies its pose.
  void advance(float dt);

 private:
  void apply();
  std::shared_ptr<const AnimController> controller_;
  GameObject& owner_;
  std::map<std::string, bool> params_;
  std::string state_;
  float time_ = 0;
  std::map<std::string, GameObject*> targets_;
};

}  // namespace gu
