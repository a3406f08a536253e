#pragma once
// The shapes of the second advertising client's identifiers, checked wherever they are set.
#include <string>

namespace gu::ads {

// 40 lower-case hexadecimal characters.
bool isApiKey(const std::string& s);
// Six decimal digits.
bool isSpotId(const std::string& s);

}  // namespace gu::ads
