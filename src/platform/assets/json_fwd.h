#pragma once
// The game's JSON value named without the parser behind it: a header that only declares
// functions taking or returning a Json includes this; code that reads, builds or looks inside
// one includes json_file.h.
#include <nlohmann/json_fwd.hpp>

namespace gu {

using Json = nlohmann::json;

}  // namespace gu
