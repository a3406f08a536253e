#pragma once
// Loading animation controllers: a controller file read and checked, and the controller one
// object plays (its sprite set, its floor's reactions and own looks). Only the loaders include
// this; a component sees the Animator alone.
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/assets/json_file.h"

namespace gu {

class AssetRoot;

// Reads a controller file; throws LoadError located by JSON pointer. Sprite keys written
// "@walk1" name a picture of the character's sprite set, resolved per object (below).
std::shared_ptr<const AnimController> loadAnimController(const AssetRoot& assets,
                                                         const std::string& rel);

// How one object uses a shared controller: its character's sprite set, its stage's reaction
// flags, each mapped onto one of the controller's looks (optionally with its own picture), and
// its floor's own looks and transitions. A reaction flag set true plays that look; set false,
// the character goes back to the default state.
struct AnimVariant {
  struct Reaction {
    std::string parameter;  // "rope_flg"
    std::string state;      // a state of the controller: "trip"
    std::string sprite;     // optional picture replacing the look's own
  };
  std::string spriteSet;  // empty: the controller's own
  std::vector<Reaction> reactions;
  // Its floor's own "parameters", "states" and "transitions" (as a controller file writes them),
  // and "props": children hidden in every look that does not key their alpha. Null: none.
  Json own;
};

// The controller as that object plays it; every resolved sprite must exist. Throws LoadError
// naming `file` and `place` (where the object's animator is written), or the JSON pointer below
// it of a fault in its own looks.
std::shared_ptr<const AnimController> specialiseController(const AnimController& base,
                                                           const AnimVariant& variant,
                                                           const AssetRoot& assets,
                                                           const std::string& file,
                                                           const std::string& place);

}  // namespace gu
