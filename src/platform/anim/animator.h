#pragma once
// Animation state machines: boolean parameters, states that each play a clip, and transitions
// taken when their conditions hold. Clips key sprites (swapped) and transform poses (added on top
// of the object's transform when drawn, so scripts that move an object and clips that bob it do
// not fight), on the animated object or on named children.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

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
  // Under less motion a clip marked "reduced" holds one pose while it runs: "cut" its last key
  // (a pop lands at once), "still" its first (a pulse, bob or shake stands), a number the pose
  // at that time (a stamp shown settled); a clip that does not loop takes its last key when it
  // ends. Sprites still swap and the clip's time runs on, so nothing waits longer or less.
  float length = 0;
  bool loop = false;
  float reducedAt = -1;  // seconds; negative: it moves as ever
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
  std::string spriteSet;                   // folder of "@name" sprites (sprites/bba)
  bool usesSpriteSet = false;              // some sprite key is "@name"
  std::map<std::string, bool> parameters;  // defaults
  std::map<std::string, Clip> states;
  std::string defaultState;
  std::vector<AnimTransition> transitions;
  std::vector<std::string> targets;  // every track target named by any state
};

class Animator {
 public:
  // Throws std::runtime_error naming the missing target when a track names no child.
  Animator(std::shared_ptr<const AnimController> controller, GameObject& owner);

  // A name the controller does not have is a content fault, reported to the engine (tests make
  // it an error; a player's game logs it once) and otherwise ignored.
  void setBool(const std::string& name, bool value);
  bool hasParameter(const std::string& name) const { return params_.count(name) != 0; }
  bool getBool(const std::string& name) const;
  const std::map<std::string, bool>& parameters() const { return params_; }

  const std::string& currentState() const { return state_; }
  float stateTime() const { return time_; }
  float normalizedTime() const;
  const AnimController& controller() const { return *controller_; }

  // Takes at most one transition, advances the clip and applies its pose. Where the flags of
  // several looks reached from any state are true together, the newest (the flag raised last)
  // shows and stays; the others wait until it ends.
  void advance(float dt, bool reducedMotion = false);

 private:
  void apply(bool reducedMotion);
  bool holds(const AnimTransition& t) const;
  unsigned raisedAt(const AnimTransition& t) const;  // when its flags were last raised, 0 never
  std::shared_ptr<const AnimController> controller_;
  GameObject& owner_;
  std::map<std::string, bool> params_;
  std::map<std::string, unsigned> raised_;  // parameter -> the order it was last set true
  unsigned raises_ = 0;
  std::string state_;
  float time_ = 0;
  std::map<std::string, GameObject*> targets_;
};

}  // namespace gu
