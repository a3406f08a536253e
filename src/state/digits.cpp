/*
 * Splits numbers into decimal digits and puts the matching sprites on a row of images.
 */
#include "state/digits.h"

#include <cmath>

namespace gu {

void DigitSprites::fields(Fields& f) {
  static const char* const names[10] = {"cnt00", "cnt01", "cnt02", "cnt03", "cnt04",
                                        "cnt05", "cnt06", "cnt07", "cnt08", "cnt09"};
  for (size_t i = 0; i < 10; ++i) f(names[i], cnt[i]);
}

// On width 3, 1234 gives 12, 3 and 4 for k = 2, 1 and 0: the leading place keeps everything above
// it.
long digitAt(long n, int width, int k) {
  long place = 1;
  for (int i = 0; i < k; ++i) place *= 10;
  if (k == width - 1) return n / place;
  return (n % (place * 10)) / place;
}

void drawDigits(long n, const std::vector<Sprite*>& images, const DigitSprites& sprites) {
  int width = int(images.size());
  for (int i = 0; i < width; ++i) {
    int k = width - 1 - i;
    if (images[size_t(i)]) images[size_t(i)]->setSprite(sprites.forDigit(digitAt(n, width, k)));
  }
}

// For 1234.5 the digits are 1, 2, 3 and 4; the fraction is cut, not rounded.
std::array<long, 4> timeDigits(float v) {
  return {long(std::trunc(v)) / 1000, long(std::trunc(std::fmod(v, 1000.0f))) / 100,
          long(std::trunc(std::fmod(v, 100.0f))) / 10, long(std::trunc(v)) % 10};
}

}  // namespace gu
