#pragma once
// The natural size of a picture (SVG width/height, PNG header), read once per file.
#include <map>
#include <string>

#include "platform/core/math.h"

namespace gu {

class AssetRoot;

class ImageInfo {
 public:
  explicit ImageInfo(const AssetRoot& assets) : assets_(assets) {}
  // Size in pixels; {0, 0} for an unreadable file.
  Vec2 size(const std::string& rel);

  // Parses the width and height of an SVG document's root element; {0, 0} if absent.
  static Vec2 svgSize(const std::string& text);

 private:
  const AssetRoot& assets_;
  std::map<std::string, Vec2> cache_;
};

}  // namespace gu
