#include "stages/stages.h"

namespace gu {

namespace stage05 {
void registerComponents(ComponentRegistry& registry);
}
namespace stage07 {
void registerComponents(ComponentRegistry& registry);
}
namespace stage08 {
void registerComponents(ComponentRegistry& registry);
}
namespace stage10 {
void registerComponents(ComponentRegistry& registry);
}
namespace stage12 {
void registerComponents(ComponentRegistry& registry);
}
namespace stage13 {
void registerComponents(ComponentRegistry& registry);
}
namespace stage16 {
void registerComponents(ComponentRegistry& registry);
}
namespace stage20 {
void registerComponents(ComponentRegistry& registry);
}

void registerStageComponents(ComponentRegistry& r) {
  stage05::registerComponents(r);
  stage07::registerComponents(r);
  stage08::registerComponents(r);
  stage10::registerComponents(r);
  stage12::registerComponents(r);
  stage13::registerComponents(r);
  stage16::registerComponents(r);
  stage20::registerComponents(r);
}

}  // namespace gu
