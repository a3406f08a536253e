/*
 * Registers the two stage 9 components by name, each with a factory that builds a new object per
 * call.
 */
#include <memory>

#include "platform/scene/registry.h"
#include "stages/stage09/stage09.h"

namespace gu::stage09 {

void registerComponents(ComponentRegistry& r) {
  r.add("getItem09", [] { return std::make_unique<getItem09>(); });
  r.add("Bba09_Run", [] { return std::make_unique<Bba09_Run>(); });
}

}  // namespace gu::stage09
