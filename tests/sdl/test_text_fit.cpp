// Every text label of every scene, in English and in Japanese, measured with the game's own font
// and renderer (SDL_ttf, as the desktop draws it) against its box: a wrapped text against its
// wrap width, and every text against the picture it sits on (its own, or the smallest one of its
// family drawn beneath it around its anchor). A label whose words change with a picture (the
// hint and coin popups) is measured with every text it can show. Japanese lines end where the
// table breaks them.
#include <gtest/gtest.h>

#include <cmath>

#include "text_measure.h"

namespace gu::desktop {
namespace {

TEST(TextFit, EveryLabelOfEveryScreenFitsItsBoxInBothLanguages) {
  Fonts fonts;
  ASSERT_NE(fonts.at(32), nullptr) << GOINGUP_FONT << ": " << TTF_GetError();
  std::vector<std::string> faults;
  int measured = 0;
  forEveryText(fonts, [&](Session&, Measure& m, const std::string& name, const GameObject& o,
                          const std::string& language, const std::vector<std::string>& texts) {
    auto seat = m.seat(o);
    std::fprintf(stderr, "%s %s texts=%zu seat=%s\n", name.c_str(), o.name().c_str(), texts.size(),
                 seat ? describe(*seat).c_str() : "none");
    for (const std::string& s : texts) {
      auto [box, wrap] = m.words(o, s, language);
      ++measured;
      std::string where =
          name + ": " + o.name() + " [" + language + "] \"" + s + "\" is " + describe(box);
      if (wrap > 0 && box.width() > wrap + kSlack)
        faults.push_back(where + ", wider than its wrap width " +
                         std::to_string(std::lround(wrap)));
      // Japanese has no spaces, so the wrapper would break it between any two characters
      // (a line could start with "。"): its lines end where the table says (\n).
      if (language == kLanguageTables[kJapanese] && m.wrapsByItself(o, s, language))
        faults.push_back(where + ", broken by the wrapper: end its lines with \\n");
      if (seat && (box.left < seat->left + kOutline - kSlack ||
                   box.right > seat->right - kOutline + kSlack || box.top < seat->top - kSlack ||
                   box.bottom > seat->bottom + kSlack))
        faults.push_back(where + ", out of the picture it sits on, " + describe(*seat));
    }
  });
  std::string all;
  for (const std::string& f : faults) all += "\n  " + f;
  EXPECT_TRUE(faults.empty()) << faults.size() << " texts do not fit:" << all;
  EXPECT_GT(measured, 200);
}

}  // namespace
}  // namespace gu::desktop
