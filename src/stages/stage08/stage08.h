#pragma once
// Stage 8: the duckling in the straw. No shop: three straw piles change their look at each tap
// and vanish at the third. Under the pile tagged "wara" sits a duckling; when that pile goes,
// the duckling comes out, the old woman is charmed, time stops and the input stays held; the
// duckling toddles off to the left, the camera pans back to her and 8 s later the floor is
// cleared. A mother duck keeps waddling left across the scene the whole time.
#include <string>

#include "platform/audio/audio.h"
#include "platform/render/sprite.h"
#include "platform/scene/component.h"
#include "platform/scene/registry.h"
#include "stage/bba_run.h"
#include "state/input_lock.h"

namespace gu {

class Animator;

namespace stage08 {

// The piles: the one with the duckling first, then the two decoys (names and tags).
inline constexpr const char* kPileNames[3] = {"wara", "wara_etc01", "wara_etc02"};
inline constexpr const char* kPileTags[3] = {"wara", "wara02", "wara03"};
inline constexpr const char* kCharmed = "love_flg";

inline constexpr int kTapsToClear = 3;         // a pile goes at its third tap
inline constexpr float kDuckStep = 0.03f;      // world units the duck waddles left per frame
inline constexpr float kDucklingStep = 0.04f;  // ... the duckling, while it walks
inline constexpr float kWalkOff = 8.0f;  // seconds from the duckling's coming out to the clear
inline constexpr float kPanFrom = 2.0f;  // the camera pan starts in this second of the walk
inline constexpr float kPanUntil = 3.0f;

}  // namespace stage08

// The three piles and the stage's delayed-unlock poll.
class Touch08_Item : public Component, public UnlockPoller {
 public:
  std::string object_name;
  GameObject* bba = nullptr;
  Animator* bba_anim = nullptr;
  GameObject* wara = nullptr;
  GameObject* wara02 = nullptr;
  GameObject* wara03 = nullptr;
  GameObject* kogamo = nullptr;
  Sprite* img_wara = nullptr;
  Sprite* img_wara02 = nullptr;
  Sprite* img_wara03 = nullptr;
  SpriteRef sp_wara02, sp_wara03;
  float second = 0;
  int wara_cnt = 0;
  int wara02_cnt = 0;
  int wara03_cnt = 0;
  AudioSource kamo_sound;
  AudioSource wara_sound;  // the rustle of a tapped pile

  void fields(Fields& f) override;
  void lookups(Lookups& l) override;
  void setUp() override;
  void frame() override;

 private:
  void tapPile(GameObject* pile, Sprite* image, int& count, bool hidesTheDuckling);
  void duckOut();
};

// Her approach (a small step every frame of a window), which starts the stage music, the duck's
// walk, and once the duckling is out (`second` counts from then): its walk, the camera pan back
// to the elevator and the clear.
class Bba08_Run : public Walker {
 public:
  GameObject* kogamo = nullptr;
  GameObject* kamo = nullptr;
  AudioSource kogamo_sound;
  GameObject* mainCamera = nullptr;
  int direction = 0;  // declared; the pan needs no direction
  int camera_flg = 0;
  GameObject* obj_button = nullptr;
  Sprite* img_turn = nullptr;
  SpriteRef sp_left, sp_right;

  Bba08_Run() : Walker({false, nullptr, true}) {}
  void fields(Fields& f) override;
  void lookups(Lookups& l) override;
  void setUp() override;
  void frame() override;

 private:
  void duckWalk();
  void cameraPan();
};

}  // namespace gu
