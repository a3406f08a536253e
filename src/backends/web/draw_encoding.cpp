/*
 * Flattens a draw list into floats: an eight-number header, then sixteen numbers for each item
 * that has a string. Strings become ids from the table, and a new one is announced while the list
 * is being encoded, so the page knows it before it reads the array.
 */
#include "backends/web/draw_encoding.h"

namespace gu::web {

int StringTable::id(const std::string& text) {
  auto it = ids_.find(text);
  if (it != ids_.end()) return it->second;
  int next = int(ids_.size());
  ids_.emplace(text, next);
  announce_(next, text);
  return next;
}

void StringTable::trim() {
  // Ids restart from 0 after the clear, so both sides must empty together; otherwise the page
  // could draw old strings under reused numbers.
  if (ids_.size() <= limit_) return;
  ids_.clear();
  reset_();
}

namespace {

float alignCode(TextAlign a) {
  switch (a) {
    case TextAlign::Left:
      return 0;
    case TextAlign::Center:
      return 1;
    case TextAlign::Right:
      return 2;
  }
  return 1;
}

}  // namespace

void encodeDrawList(const DrawList& list, StringTable& strings, std::vector<float>& out) {
  out.assign(kHeaderSize + list.items.size() * kItemStride, 0.0f);
  out[1] = list.clear.r;
  out[2] = list.clear.g;
  out[3] = list.clear.b;
  out[4] = list.clear.a;
  size_t count = 0;
  for (const DrawItem& item : list.items) {
    const std::string* str = item.kind == DrawItem::Kind::Image ? item.image : item.text;
    // Skipped items leave no gap, because only written ones advance count: three items, one with
    // empty text, reserve 56 floats and end at 40.
    if (!str || str->empty()) continue;
    float* f = out.data() + kHeaderSize + count * kItemStride;
    f[kKind] = item.kind == DrawItem::Kind::Image ? 0.0f : 1.0f;
    f[kString] = float(strings.id(*str));
    f[kCentreX] = item.centre.x;
    f[kCentreY] = item.centre.y;
    f[kWidth] = item.size.x;
    f[kHeight] = item.size.y;
    f[kRotation] = item.rotation;
    f[kRed] = item.tint.r;
    f[kGreen] = item.tint.g;
    f[kBlue] = item.tint.b;
    f[kAlpha] = item.tint.a;
    f[kFlipX] = item.flipX ? 1.0f : 0.0f;
    f[kFontSize] = item.fontSize;
    f[kAlign] = alignCode(item.align);
    f[kObject] = item.object ? float(strings.id(*item.object)) : -1.0f;
    ++count;
  }
  out[0] = float(count);
  out.resize(kHeaderSize + count * kItemStride);
}

}  // namespace gu::web
