#pragma once
// The title screen: loading the saved progress, the continue button, the in-memory reset, the
// store-page button and the back-to-title button other scenes may carry.
#include <string>

#include "platform/audio/audio.h"
#include "platform/scene/component.h"
#include "platform/scene/registry.h"

namespace gu {

// Set-up loads the saved progress (the only place that reads it) and applies the first-run
// defaults; the continue button starts the highest stage reached.
class Start_Btn : public Component {
 public:
  AudioSource start_sound;
  void fields(Fields& f) override { f("start_sound", start_sound); }
  void handlers(Handlers& h) override { h("Start_Touch", &Start_Btn::Start_Touch); }
  void setUp() override;
  void Start_Touch();
};

// First-run values: stage 1, 1500 coins.
void applyFirstRunDefaults();

// Back to the title from whatever scene carries it; the record is left as it is.
class ResetTitle_Btn : public Component {
 public:
  AudioSource start_sound;
  void fields(Fields& f) override { f("start_sound", start_sound); }
  void handlers(Handlers& h) override { h("Reset_Touch", &ResetTitle_Btn::Reset_Touch); }
  void Reset_Touch();
};

// Stage 1, no items and 5000 coins, in memory only: the next save point stores them, and a
// title load before that brings the stored values back. The highest stage reached stays.
// The button asks first ("Reset_Confirm", saying what the balance becomes); "ResetYes_Btn"
// resets, "ResetNo_Btn" keeps everything as it was.
class Reset_Btn : public Component {
 public:
  static constexpr int kResetCoins = 5000;
  GameObject* reset_confirm = nullptr;
  GameObject* reset_text = nullptr;
  AudioSource start_sound;
  void fields(Fields& f) override { f("start_sound", start_sound); }
  void handlers(Handlers& h) override {
    h("Start_Touch", &Reset_Btn::Start_Touch);
    h("ResetYes_Touch", &Reset_Btn::ResetYes_Touch);
    h("ResetNo_Touch", &Reset_Btn::ResetNo_Touch);
  }
  void lookups(Lookups& l) override;
  void setUp() override;
  void Start_Touch();
  void ResetYes_Touch();
  void ResetNo_Touch();
};

// Opens the game's store page (the setting "store_url") in the system's browser or store.
class Banner_Btn : public Component {
 public:
  void handlers(Handlers& h) override { h("Btn_Touch", &Banner_Btn::Btn_Touch); }
  void Btn_Touch();
};

// The settings file may be edited by hand, so the button checks the address again: only an
// https:// address with a host, without spaces, control characters or quotes, is handed on.
bool isStoreAddress(const std::string& url);

}  // namespace gu
