// Which pictures a backend paints as one filled rectangle instead of a raster: exactly those
// whose SVG is a single rectangle of one colour over its whole box (the page's rule too).
#include <gtest/gtest.h>

#include "platform/render/flat_colour.h"

namespace gu::test {
namespace {

TEST(FlatColour, OneColourRectanglesOverTheWholeBoxAreFlatAndNothingElse) {
  // Wraps the shapes in an svg element whose box is 72 by 128 unless other attributes are given.
  // Cases whose text contains a bracket followed by a quote, such as rotate(3)", need the R"x(
  // form, or the raw string would end there.
  auto svg = [](const std::string& inner,
                const std::string& a = R"(width="72" height="128" viewBox="0 0 72 128")") {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" )" + a + ">" + inner + "</svg>";
  };
  struct Case {
    std::string text;
    // Empty when the picture must not count as flat.
    std::optional<Color> colour;
  };
  // Covering the box is what counts, not matching it: from -4, a width of 80 reaches 76 and a
  // height of 136 reaches 132, past 72 and 128. A width of 70 leaves 2 units bare, and x="1"
  // leaves the first one. Opacity becomes the colour's alpha, and a missing fill is refused
  // although SVG would paint it black.
  const Case cases[] = {
      {svg(R"(<rect width="72" height="128" fill="#2b2233"/>)"),
       Color{0x2b / 255.f, 0x22 / 255.f, 0x33 / 255.f, 1}},
      {svg("\n  <!-- a note -->\n  <rect x=\"0\" y=\"0\" width=\"72\" height=\"128\" "
           "fill=\"#FFF\" opacity=\"0.5\"/>\n"),
       Color{1, 1, 1, 0.5f}},
      {svg(R"(<rect x="-4" y="-4" width="80" height="136" fill="#000000" fill-opacity="0.25"/>)"),
       Color{0, 0, 0, 0.25f}},
      {svg(R"(<rect width="10" height="20" fill="#102030"/>)", R"(width="10" height="20")"),
       Color{16 / 255.f, 32 / 255.f, 48 / 255.f, 1}},
      {svg(R"(<rect width="70" height="128" fill="#2b2233"/>)"), std::nullopt},
      {svg(R"(<rect x="1" width="72" height="128" fill="#2b2233"/>)"), std::nullopt},
      {svg(R"(<rect width="72" height="128" fill="#2b2233" stroke="#000"/>)"), std::nullopt},
      {svg(R"x(<rect width="72" height="128" fill="#2b2233" transform="rotate(3)"/>)x"),
       std::nullopt},
      {svg(R"x(<rect width="72" height="128" fill="url(#g)"/>)x"), std::nullopt},
      {svg(R"(<rect width="72" height="128"/>)"), std::nullopt},
      {svg(R"(<rect width="72" height="128" fill="#2b2233" opacity="1.5"/>)"), std::nullopt},
      {svg(R"(<rect width="72" height="128" fill="#2b2233"/><circle r="3" fill="#fff"/>)"),
       std::nullopt},
      {svg(R"(<g><rect width="72" height="128" fill="#2b2233"/></g>)"), std::nullopt},
      {svg(R"(<rect width="72" height="128" fill="#2b2233"/>)",
           R"(viewBox="0 0 72" width="72" height="128")"),
       std::nullopt},
      {svg(R"(<rect width="72" height="128" fill="#2b2233" fill="#fff"/>)"), std::nullopt},
      {svg("<rect width=\"72\" height=\"128\" fill=\"#2b2233\"/>\n<!-- never closed"),
       std::nullopt},
      {svg("<!-- a > b -->\n<rect width=\"72\" height=\"128\" fill=\"#2b2233\"/>\n<!---->"),
       Color{0x2b / 255.f, 0x22 / 255.f, 0x33 / 255.f, 1}},
      {"not a picture", std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<Color> got = flatColour(c.text);
    // Stops the test on a mismatch, because the lines below read both colours. Past it, either
    // both are set or neither is.
    ASSERT_EQ(got.has_value(), c.colour.has_value()) << c.text;
    if (!got) continue;
    // The tolerance is far below one colour step (1/255, about 0.0039), so a channel that is off
    // by one still fails.
    EXPECT_NEAR(got->r, c.colour->r, 1e-4) << c.text;
    EXPECT_NEAR(got->g, c.colour->g, 1e-4) << c.text;
    EXPECT_NEAR(got->b, c.colour->b, 1e-4) << c.text;
    EXPECT_NEAR(got->a, c.colour->a, 1e-4) << c.text;
  }
}

}  // namespace
}  // namespace gu::test
