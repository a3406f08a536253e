#pragma once
// The old woman's approach and her reactions. In nine windows of the countdown (90 %, 80 %, ...
// 10 % of the time left) she comes nearer: either a small step every frame (the step variant)
// or a fixed pose per window (the pose-table variant). 1.5 s after an item's use her reaction
// ends, or, for the goal item, the stage is won.
#include "platform/assets/registry.h"
#include "platform/audio/audio.h"
#include "platform/core/component.h"
#include "stage/put_item.h"

namespace gu {

inline constexpr float kReactionDelay = 1.5f;

namespace approach {

// The window (90, 80, ..., 10) the time left falls in this frame, or 0 outside the windows.
int window(float second, float allTime);
// Step variant: scale x 1.003 and 0.01 lower in every frame of a window.
void step(GameObject& bba);
// Pose-table variant: the window's fixed scale and height (x unchanged).
void pose(GameObject& bba, int window);
// Both variants write her pose back with z = 0 every frame they run.
void settle(GameObject& bba);
// Runs one frame of the approach for either variant; nothing while paused, won or over.
void run(GameObject* bba, bool poseTable);

}  // namespace approach

class Bba_Run : public Component {
 public:
  GameObject* bba = nullptr;
  Animator* bba_anim = nullptr;
  float second = 0;
  AudioSource bgm_sound;
  AudioSource manuke_sound;

  void fields(Fields& f) override;
  void setUp() override;
  void frame() override;

 protected:
  virtual bool poseTable() const { return false; }
  virtual const StageItems& items() const;
  // The reaction of the first slot whose interval is running.
  void reaction();
};

}  // namespace gu
