#pragma once
// The game's two languages. The player's choice is kept in the store ("Language": 0 English,
// 1 Japanese); until there is one, each start follows the system's language. The language
// button switches between them at once.
#include <array>
#include <string>

#include "platform/audio/audio.h"
#include "platform/scene/component.h"
#include "platform/scene/registry.h"
#include "platform/services/store.h"
#include "state/languages.h"

namespace gu {

// Japanese for a system language tag naming it ("ja", "ja_JP.UTF-8", "ja-JP"), else English.
Language systemLanguage(const std::string& tag);
// The language a start shows: the store's choice when it holds one of ours, else the system's.
Language startLanguage(const Store& store, const std::string& systemTag);

class EngineView;

// What the page says of itself, for screen readers: its language's tag ("en", "ja") and the
// canvas's name, the game's name and the scene shown ("Going Up: floor 5").
std::string pageLanguage(const EngineView& engine);
std::string pageCaption(const EngineView& engine);

// Switches to the other language and keeps the choice. Its label names the language it
// switches to, in that language (the text "btn_language").
class Language_Btn : public Component {
 public:
  AudioSource click_sound;
  void fields(Fields& f) override { f("click_sound", click_sound); }
  void handlers(Handlers& h) override { h("Language_Touch", &Language_Btn::Language_Touch); }
  void Language_Touch();
};

}  // namespace gu
