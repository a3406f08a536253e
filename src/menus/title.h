#pragma once
// The title screen: loading the saved progress, and the continue button.
#include "platform/assets/registry.h"
#include "platform/audio/audio.h"
#include "platform/core/component.h"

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

}  // namespace gu
