#pragma once
// The ending after stage 20: a timed slideshow. Fifteen captions tell the story (1.5 s each for
// the first ten, 1 s for the last five), then the final pictures come one by one and the
// back-to-title button "Menu_Btn" appears. The clock starts with the scene.
#include <array>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/audio/audio.h"
#include "platform/scene/component.h"
#include "platform/scene/registry.h"

namespace gu {

inline constexpr int kCaptions = 15;
// When each step runs, in seconds since the scene started; step k is the k-th entry.
inline constexpr std::array<float, 21> kEndingSteps = {
    2.0f,  3.5f,  5.0f,  6.5f,  8.0f,  9.5f,  11.0f, 12.5f, 14.0f, 15.5f, 16.5f,
    17.5f, 18.5f, 19.5f, 20.5f, 22.0f, 26.0f, 28.0f, 32.0f, 33.0f, 34.0f};

class Zoom_Controll : public Component {
 public:
  float second = 0;
  int disp_cnt = 0;                           // the next step to run
  std::array<GameObject*, kCaptions> disp{};  // disp01 .. disp15
  GameObject* floor = nullptr;
  Animator* floor_anim = nullptr;  // "down_flg"
  GameObject* toilet = nullptr;
  GameObject* face = nullptr;
  GameObject* seccess = nullptr;
  GameObject* bba = nullptr;
  GameObject* end = nullptr;
  GameObject* menu_btn = nullptr;
  AudioSource toilet_snd;

  void fields(Fields& f) override;
  void lookups(Lookups& l) override;
  void setUp() override;
  void frame() override;

 private:
  void runStep(int step);
  std::vector<GameObject*> shownAt(int step) const;  // what step `step` shows
  void prepareStep(int step);
};

}  // namespace gu
