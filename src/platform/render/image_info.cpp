/*
 * Finds a picture's pixel size from at most the first 4096 bytes of its file, taking a PNG's from
 * its header and reading anything else as SVG text. Results are cached by path, so later calls
 * skip the disk. A file that fails to open is cached as {0, 0} too and not tried again.
 */
#include "platform/render/image_info.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/assets/asset_root.h"

namespace gu {

namespace {

// Reads attribute `name` from the first <svg ...> tag: width="720" or width="720px".
float svgAttribute(const std::string& tag, const std::string& name) {
  size_t pos = 0;
  while ((pos = tag.find(name, pos)) != std::string::npos) {
    // Passes over a match inside a longer name: in stroke-width="2" the character before "width"
    // is '-', so the search goes on.
    bool boundary = pos == 0 || tag[pos - 1] == ' ' || tag[pos - 1] == '\n' ||
                    tag[pos - 1] == '\t' || tag[pos - 1] == '\r';
    size_t eq = pos + name.size();
    while (eq < tag.size() && tag[eq] == ' ') ++eq;
    if (boundary && eq < tag.size() && tag[eq] == '=') {
      size_t q = tag.find_first_of("\"'", eq);
      if (q == std::string::npos) return 0;
      return std::strtof(tag.c_str() + q + 1, nullptr);
    }
    pos += name.size();
  }
  return 0;
}

}  // namespace

Vec2 ImageInfo::svgSize(const std::string& text) {
  size_t start = text.find("<svg");
  if (start == std::string::npos) return {};
  // Cut at the first '>', so a child's width is not taken for the root's.
  size_t end = text.find('>', start);
  std::string tag = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
  return {svgAttribute(tag, "width"), svgAttribute(tag, "height")};
}

Vec2 ImageInfo::size(const std::string& rel) {
  auto it = cache_.find(rel);
  if (it != cache_.end()) return it->second;
  Vec2 result;
  // Plain stdio: the page's module carries no file streams.
  if (FILE* in = std::fopen(assets_.diskPath(rel).c_str(), "rb")) {
    std::string head(4096, '\0');
    head.resize(std::fread(head.data(), 1, head.size(), in));
    std::fclose(in);
    // The size ends at byte 23, hence the 24-byte minimum; width bytes 00 00 02 D0 give 720.
    if (head.size() >= 24 && head.compare(1, 3, "PNG") == 0) {
      auto be32 = [&](size_t at) {
        return (uint32_t(uint8_t(head[at])) << 24) | (uint32_t(uint8_t(head[at + 1])) << 16) |
               (uint32_t(uint8_t(head[at + 2])) << 8) | uint32_t(uint8_t(head[at + 3]));
      };
      result = {float(be32(16)), float(be32(20))};
    } else {
      result = svgSize(head);
    }
  }
  cache_[rel] = result;
  return result;
}

}  // namespace gu
