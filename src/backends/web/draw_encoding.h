#pragma once
// The engine's draw list as one flat array of numbers, handed to the page's drawing code once
// per frame: no call across the wasm boundary per item. Strings (picture paths, texts, object
// names) travel once, as numbered entries of a table the page keeps in step.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/draw_list.h"

namespace gu::web {

// Numbers per item, and where each one is. The page's draw code reads the same layout.
enum ItemField {
  kKind,  // 0 picture, 1 text
  kString,
  kCentreX,
  kCentreY,
  kWidth,
  kHeight,
  kRotation,  // degrees, clockwise on screen
  kRed,
  kGreen,
  kBlue,
  kAlpha,
  kFlipX,
  kFontSize,
  kAlign,   // 0 left, 1 centre, 2 right
  kObject,  // string id of the object's name, -1 if none
  kItemStride = 16
};
// The header before the first item: the item count, then the clear colour.
inline constexpr int kHeaderSize = 8;

class StringTable {
 public:
  // `announce(id, text)` tells the page a new entry; `reset()` that the table starts afresh.
  StringTable(std::function<void(int, const std::string&)> announce, std::function<void()> reset,
              size_t limit = 4096)
      : announce_(std::move(announce)), reset_(std::move(reset)), limit_(limit) {}

  int id(const std::string& text);
  // Starts afresh when the table has grown past its limit (texts that change every frame, such
  // as a countdown, would otherwise grow it for ever). Call between frames, never during one.
  void trim();

 private:
  std::function<void(int, const std::string&)> announce_;
  std::function<void()> reset_;
  size_t limit_;
  std::unordered_map<std::string, int> ids_;
};

// Writes `list` into `out` (resized to fit): header, then one item after another.
void encodeDrawList(const DrawList& list, StringTable& strings, std::vector<float>& out);

}  // namespace gu::web
