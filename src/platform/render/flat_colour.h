#pragma once
// Pictures that are one rectangle of one colour over their whole box (the fades and dims drawn
// over the canvas): a backend paints them as a filled rectangle instead of rasterising them, a
// full-canvas raster being megapixels to make, upload and blend. The same rule as the page's
// web/js/flat.js.
#include <optional>
#include <string>

#include "platform/core/math.h"

namespace gu {

// The colour (its opacity in `a`) of such a picture's SVG text; none for any other picture.
std::optional<Color> flatColour(const std::string& svgText);

}  // namespace gu
