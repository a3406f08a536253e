// The SVG size reader, on any text.
#include <string>

#include "platform/render/image_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gu::ImageInfo::svgSize(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
