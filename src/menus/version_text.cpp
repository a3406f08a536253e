/*
 * Shows "v" joined at compile time to the GOINGUP_VERSION string literal.
 */
#include "menus/version_text.h"

#include "goingup_version.h"
#include "platform/render/text.h"

namespace gu {

void Version_Text::setUp() {
  if (Text* text = object().text()) text->setLiteral("v" GOINGUP_VERSION);
}

}  // namespace gu
