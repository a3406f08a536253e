#pragma once
// Pausing a floor: the pause button (or Esc, or the page's back gesture) opens "Pause_Popup"
// and the whole scene stands still, countdown, walk, timers, animation and sounds, as under a
// full-screen advert. "Resume_Btn" goes on where it stopped; "Quit_Btn" asks first
// ("Quit_Confirm") and "QuitYes_Btn" leaves for the title. The home button asks the same
// question. The popup's buttons bind this one component's handlers.
#include "platform/audio/audio.h"
#include "platform/scene/component.h"
#include "platform/scene/registry.h"

namespace gu {

class Pause_Btn : public Component {
 public:
  GameObject* pause_popup = nullptr;
  GameObject* quit_confirm = nullptr;
  AudioSource click_sound;

  void fields(Fields& f) override { f("click_sound", click_sound); }
  void handlers(Handlers& h) override;
  void lookups(Lookups& l) override;
  void setUp() override;
  void frame() override;

  void Pause_Touch();
  void Resume_Touch();
  void Quit_Touch();
  void QuitYes_Touch();
  void QuitNo_Touch();
  // The home button asks the quit question at once, over the paused floor.
  void Home_Touch();

 private:
  bool wanted_ = false;    // asked for while a finger was down
  bool fromHome_ = false;  // the question came from the home button
};

// The player's settings: opens and closes "Settings_Popup" on the title.
class Settings_Btn : public Component {
 public:
  GameObject* settings_popup = nullptr;
  AudioSource click_sound;

  void fields(Fields& f) override { f("click_sound", click_sound); }
  void handlers(Handlers& h) override;
  void lookups(Lookups& l) override { l.object("Settings_Popup"); }
  void setUp() override;
  void Open_Settings();
  void Close_Settings();
};

// One switch of the player's settings ("Music_Toggle", "Sound_Toggle", "Vibration_Toggle", and
// the assists "Slower_Toggle", "TapPlace_Toggle", "HoldTap_Toggle", "Motion_Toggle"): its look
// and label follow the stored choice, a press flips it and applies it at once. The vibration
// switch shows only where the device can vibrate.
class SettingToggle : public Component {
 public:
  SpriteRef sp_on, sp_off;
  std::string label_on, label_off;  // string-table keys of its label
  AudioSource click_sound;

  explicit SettingToggle(const char* key) : key_(key) {}
  void fields(Fields& f) override;
  void handlers(Handlers& h) override { h("Toggle_Touch", &SettingToggle::Toggle_Touch); }
  void lookups(Lookups& l) override;
  void sceneStart() override;
  void Toggle_Touch();
  // Whether this switch means anything on this device.
  bool available() const;

 private:
  void show();
  const char* key_;
};

// Lays its shown children out in rows of `columns`, `pitch_x` by `pitch_y` canvas pixels apart
// and centred on it, a short last row centred too; a switch not available on this device is
// hidden first, so the popup has no hole where it would be.
class Switch_Grid : public Component {
 public:
  int columns = 2;
  float pitch_x = 280;
  float pitch_y = 115;

  void fields(Fields& f) override;
  void sceneStart() override;
};

}  // namespace gu
