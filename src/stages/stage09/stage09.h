#pragma once
// Stage 9: the capsule machine. Each turn costs 500 coins and drops a capsule of one of four
// looks into the next slot. With all three slots full the next turn is free: a giant capsule
// rolls out, time stops, the camera follows it back to the elevator, and when it reaches her
// it snaps shut around her and the stage is won.
#include "platform/audio/audio.h"
#include "platform/scene/component.h"
#include "platform/scene/registry.h"
#include "stage/bba_run.h"
#include "stage/get_item.h"

namespace gu {

namespace stage09 {

inline constexpr const char* kMachine = "gacha";  // its price is the scene's StageGoods
inline constexpr int kSlots = 3;
inline constexpr float kRollStep = 0.08f;    // world units the giant capsule rolls per frame
inline constexpr float kReachesHer = -0.7f;  // the capsule reaches her once left of this x
inline constexpr float kPanDelay = 1.0f;     // the camera starts to follow 1 s after the release
inline constexpr const char* kCapsuleFlag = "capsele_flg";  // her look, shut in the capsule

}  // namespace stage09

// The machine: tagged "gacha", it stays in the scene and takes a turn per tap. Also the stage's
// delayed-unlock poller.
class getItem09 : public Shop {
 public:
  GameObject* capsele = nullptr;  // the giant capsule; Bba09_Run rolls it
  SpriteRef sp_capsele01, sp_capsele02, sp_capsele03, sp_capsele04;

  void fields(Fields& f) override;
  void lookups(Lookups& l) override;
  void frame() override;

 private:
  void turn();
  void dropCapsule(const Good& play);
  void releaseGiant();
};

// Her approach, and the giant capsule's roll: the camera pans back after it, and the stage is
// won in the frame the capsule reaches her.
class Bba09_Run : public BbaRun {
 public:
  GameObject* capsele = nullptr;  // `second` counts the time since it came out
  GameObject* mainCamera = nullptr;
  int direction = 0;
  int sound_flg = 0;   // 1 once the capsule has reached her
  int camera_flg = 0;  // 1 while the camera follows the capsule
  int clear_flg = 0;   // 1: clear now
  GameObject* obj_button = nullptr;
  Sprite* img_turn = nullptr;
  SpriteRef sp_left, sp_right;

  void fields(Fields& f) override;
  void lookups(Lookups& l) override;
  void setUp() override;
  void frame() override;

 private:
  void roll();
  void panBack();
};

}  // namespace gu
