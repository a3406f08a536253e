/*
 * Checks an identifier's exact length first and then each character against the test for its kind,
 * so an empty string fails before a character is read.
 */
#include "platform/ads/ad_ids.h"

namespace gu::ads {

namespace {
bool allOf(const std::string& s, size_t length, bool (*ok)(char)) {
  if (s.size() != length) return false;
  for (char c : s)
    if (!ok(c)) return false;
  return true;
}
}  // namespace

bool isApiKey(const std::string& s) {
  return allOf(s, 40, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool isSpotId(const std::string& s) {
  return allOf(s, 6, [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace gu::ads
