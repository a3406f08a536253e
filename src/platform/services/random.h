#pragma once
// The game's one random generator: seedable and the same on every platform (our own PCG32 and
// range mapping, not the standard library's distributions, which differ between libraries).
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace gu {

// A seed as a script or the command line writes it: a whole number from 0 to 2^64 - 1 in
// decimal digits; anything else (a sign, a fraction, an exponent, a number out of range) is none.
inline std::optional<uint64_t> parseSeed(const std::string& text) {
  if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  errno = 0;
  unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
  if (errno == ERANGE) return std::nullopt;
  return uint64_t(value);
}

class Random {
 public:
  explicit Random(uint64_t seed = 0x853c49e6748fea9bULL) { reseed(seed); }

  void reseed(uint64_t seed) {
    state_ = 0;
    next();
    state_ += seed;
    next();
  }

  uint32_t next() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
    uint32_t shifted = uint32_t(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = uint32_t(old >> 59u);
    return (shifted >> rot) | (shifted << ((32 - rot) & 31));
  }

  // An integer in [lo, hi); lo when the range is empty.
  int range(int lo, int hi) {
    if (hi <= lo) return lo;
    uint32_t span = uint32_t(int64_t(hi) - lo);
    uint32_t limit = uint32_t(-span) % span;  // reject the biased low values
    uint32_t r;
    do r = next();
    while (r < limit);
    return int(int64_t(lo) + r % span);
  }

  // A float in [lo, hi], both ends included.
  float range(float lo, float hi) {
    double unit = double(next()) / 4294967295.0;
    return float(lo + (double(hi) - lo) * unit);
  }

 private:
  uint64_t state_ = 0;
};

}  // namespace gu
