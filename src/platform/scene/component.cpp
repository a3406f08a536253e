/*
 * Looks up an object by name through the engine, first reporting an undeclared name; unless that
 * report throws, the lookup still goes ahead.
 */
#include "platform/scene/component.h"

#include <algorithm>

#include "platform/scene/engine_view.h"

namespace gu {

GameObject* Component::find(const std::string& name) const {
  if (std::find(declaredObjects_.begin(), declaredObjects_.end(), name) == declaredObjects_.end())
    engine().contentFault(typeName_ + " looks up \"" + name +
                          "\" without declaring it, so no check at load can catch a typo");
  return engine().find(name);
}

}  // namespace gu
