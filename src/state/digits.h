#pragma once
// Digit counters: every number the game shows is a row of images, each showing one of the ten
// digit sprites cnt00..cnt09. Leading zeros always show; a digit outside 1..9 (0, negative, or
// 10 and more in the leading place) shows cnt00.
#include <array>
#include <vector>

#include "platform/render/sprite.h"
#include "platform/scene/registry.h"

namespace gu {

// The ten digit sprites a drawing script carries, as scene fields "cnt00".."cnt09".
struct DigitSprites {
  std::array<SpriteRef, 10> cnt;
  void fields(Fields& f);
  const SpriteRef& forDigit(long digit) const {
    return digit >= 1 && digit <= 9 ? cnt[size_t(digit)] : cnt[0];
  }
};

// The digit at place k (0 = ones) of n on a row of `width` digits: the leading place takes n
// divided by 10^(width-1) with no remainder, so it may exceed 9.
long digitAt(long n, int width, int k);

// Draws n on the images, most significant first (null images are skipped).
void drawDigits(long n, const std::vector<Sprite*>& images, const DigitSprites& sprites);

// The countdown's four digits from its value in hundredths of a second (a float): tens of
// seconds, seconds, tenths, hundredths.
std::array<long, 4> timeDigits(float hundredths);

}  // namespace gu
