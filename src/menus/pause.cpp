/*
 * Stops a floor and asks before leaving it, and runs the settings popup with its switches. Button
 * presses, back requests and presses put off by a held pointer all reach the pause through
 * Pause_Touch; Resume_Touch and QuitYes_Touch end it. A switch keeps no copy of its choice: it
 * reads the store for its look, and a press writes there first. The switches and their grid do
 * their work at scene start.
 */
#include "menus/pause.h"

#include <algorithm>
#include <vector>

#include "platform/render/text.h"
#include "platform/scene/engine_view.h"
#include "platform/scene/scene.h"
#include "platform/services/strings.h"
#include "state/inisial.h"
#include "state/objects.h"
#include "state/player_settings.h"

namespace gu {

void Pause_Btn::handlers(Handlers& h) {
  h("Pause_Touch", &Pause_Btn::Pause_Touch);
  h("Resume_Touch", &Pause_Btn::Resume_Touch);
  h("Quit_Touch", &Pause_Btn::Quit_Touch);
  h("QuitYes_Touch", &Pause_Btn::QuitYes_Touch);
  h("QuitNo_Touch", &Pause_Btn::QuitNo_Touch);
  h("Home_Touch", &Pause_Btn::Home_Touch);
}

void Pause_Btn::lookups(Lookups& l) {
  l.object("Pause_Popup");
  l.object("Quit_Confirm");
}

void Pause_Btn::setUp() {
  pause_popup = find("Pause_Popup");
  quit_confirm = find("Quit_Confirm");
  hide(quit_confirm);
  hide(pause_popup);
}

void Pause_Btn::frame() {
  // A request made while the pointer is down stays in wanted_ and is tried again here once it
  // lifts; that second call clears the flag.
  if (engine().backRequested() || (wanted_ && !engine().pointerHeld())) Pause_Touch();
}

void Pause_Btn::Pause_Touch() {
  // Without this return, a repeated request would play the sound again and close a quit question
  // already open.
  if (engine().paused()) return;
  // A finger still down (dragging an item, holding a steering pad) finishes its gesture first:
  // the pause waits for it to lift, so nothing is let go inside a paused scene.
  wanted_ = engine().pointerHeld();
  if (wanted_) return;
  click_sound.play();
  show(pause_popup);
  hide(quit_confirm);
  fromHome_ = false;
  // The callback lets the engine end the pause through Resume_Touch, so the popups close along
  // with it.
  engine().setPaused(true, [this] { Resume_Touch(); });
}

void Pause_Btn::Home_Touch() {
  // A held pointer drops the home press altogether. Passed on, it would set wanted_, and the plain
  // pause popup would open later without the quit question.
  if (engine().paused() || engine().pointerHeld()) return;
  Pause_Touch();
  if (!engine().paused()) return;
  // These two steps must follow Pause_Touch, which hides the question and clears fromHome_.
  show(quit_confirm);
  fromHome_ = true;
}

void Pause_Btn::Resume_Touch() {
  hide(quit_confirm);
  hide(pause_popup);
  engine().setPaused(false);
  click_sound.play();
}

void Pause_Btn::Quit_Touch() {
  click_sound.play();
  show(quit_confirm);
}

void Pause_Btn::QuitNo_Touch() {
  // Asked from the home button: staying goes straight back to the floor.
  if (fromHome_) return Resume_Touch();
  click_sound.play();
  hide(quit_confirm);
}

void Pause_Btn::QuitYes_Touch() {
  // Ends the pause before the title is asked for, so leaving a floor does not leave the engine
  // paused.
  engine().setPaused(false);
  Inisial::stageStateReset();
  click_sound.play();
  engine().loadScene("title");
}

void Settings_Btn::handlers(Handlers& h) {
  h("Open_Settings", &Settings_Btn::Open_Settings);
  h("Close_Settings", &Settings_Btn::Close_Settings);
}

void Settings_Btn::setUp() {
  settings_popup = find("Settings_Popup");
  hide(settings_popup);
}

void Settings_Btn::Open_Settings() {
  click_sound.play();
  show(settings_popup);
}

void Settings_Btn::Close_Settings() {
  click_sound.play();
  hide(settings_popup);
}

void SettingToggle::fields(Fields& f) {
  f("sp_on", sp_on);
  f("sp_off", sp_off);
  f("label_on", label_on);
  f("label_off", label_off);
  f("click_sound", click_sound);
}

void SettingToggle::lookups(Lookups& l) {
  // Without an engine there is no string table to check the labels against.
  if (!object().scene().engine()) return;
  for (const std::string* key : {&label_on, &label_off})
    if (!engine().strings().has(*key)) l.fail("no text \"" + *key + "\" for its label");
}

// When the scene starts, not at set-up: the pause popup opens on a paused scene, where no
// set-up runs.
void SettingToggle::sceneStart() {
  if (!available()) {
    object().hide();
    return;
  }
  show();
}

bool SettingToggle::available() const {
  // key_ is a plain char pointer; the std::string makes this compare the text and not the
  // addresses.
  return std::string(key_) != player_settings::kVibration || engine().canVibrate();
}

void SettingToggle::Toggle_Touch() {
  bool on = !player_settings::isOn(engine(), key_);
  // The choice is stored before apply, which is given only the engine and not the new value.
  player_settings::set(engine().store(), key_, on);
  player_settings::apply(engine());
  if (on && std::string(key_) == player_settings::kVibration) engine().vibrate(30);
  click_sound.play();
  show();
}

void SettingToggle::show() {
  bool on = player_settings::isOn(engine(), key_);
  if (Sprite* s = object().sprite()) s->setSprite(on ? sp_on : sp_off);
  for (GameObject* child : object().children())
    if (Text* t = child->text()) t->key = on ? label_on : label_off;
}

}  // namespace gu

namespace gu {

void Switch_Grid::fields(Fields& f) {
  f("columns", columns);
  f("pitch_x", pitch_x);
  f("pitch_y", pitch_y);
}

void Switch_Grid::sceneStart() {
  std::vector<GameObject*> cells;
  for (GameObject* child : object().children()) {
    const SettingToggle* toggle = child->component<SettingToggle>();
    // The grid hides unavailable switches itself, so the count is right whichever sceneStart runs
    // first, its own or the switch's.
    if (toggle && !toggle->available()) child->hide();
    if (child->shown()) cells.push_back(child);
  }
  // At least one column, as perRow is a divisor below.
  int perRow = std::max(1, columns);
  // Rounds up: 7 cells in 2 columns give (7 + 1) / 2 = 4 rows.
  int rows = (int(cells.size()) + perRow - 1) / perRow;
  for (int i = 0; i < int(cells.size()); ++i) {
    int row = i / perRow, column = i % perRow;
    // The last row may be short: with 7 cells in 2 columns, row 3 holds min(2, 7 - 6) = 1.
    int inRow = std::min(perRow, int(cells.size()) - row * perRow);
    // Two cells at pitch 280 sit at -140 and 140; a single one sits at 0.
    float x = (float(column) - float(inRow - 1) / 2) * pitch_x;
    float y = (float(row) - float(rows - 1) / 2) * pitch_y;
    cells[size_t(i)]->setLocalPosition({x, y, 0});
  }
}

}  // namespace gu
