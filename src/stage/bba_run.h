#pragma once
// The old woman's approach and her reactions. In nine windows of the countdown (90 %, 80 %, ...
// 10 % of the time left) she comes nearer: either a small step every frame (the step variant)
// or a fixed pose per window (the pose-table variant). 1.5 s after an item's use her reaction
// ends, or, for the goal item, the stage is won.
#include "platform/audio/audio.h"
#include "platform/scene/component.h"
#include "platform/scene/registry.h"
#include "stage/stage_goods.h"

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

// An old woman who only walks: the friends of the three-women floors, and the base of the
// scripts of the floors whose old woman does more than walk and react. The approach variant,
// what may hold her still and whether she starts the floor's music are its Style.
class Walker : public Component {
 public:
  struct Style {
    bool poseTable = false;     // fixed poses per window instead of a small step every frame
    bool (*walks)() = nullptr;  // while false she stands (stage 12's hold, stage 19's size)
    bool startsMusic = false;   // her set-up starts the floor's music, as the leader's does

    // The same walk for the floor's leading old woman, who starts the music.
    constexpr Style leading() const {
      Style s = *this;
      s.startsMusic = true;
      return s;
    }
  };

  GameObject* bba = nullptr;
  Animator* bba_anim = nullptr;
  float second = 0;  // the walk never reads it: a floor's own script times with it
  // The floor's music: the leader starts it (startsMusic); any walker may carry it for the
  // floor's clear to stop.
  AudioSource bgm_sound;

  explicit Walker(Style style) : style_(style) {}

  void fields(Fields& f) override;
  void setUp() override;
  void frame() override;

 private:
  Style style_;
};

// One old woman's approach and her reactions to the stage's goods (StageGoods). One class
// serves Bba_Run, Bba02_Run, ...: the approach variant is its Style.
class BbaRun : public Component {
 public:
  struct Style {
    bool poseTable = false;  // fixed poses per window instead of a small step every frame
    float reactionDelay = kReactionDelay;  // seconds from an item's use to the end of her reaction
  };

  GameObject* bba = nullptr;
  Animator* bba_anim = nullptr;
  float second = 0;
  AudioSource bgm_sound;
  AudioSource manuke_sound;

  BbaRun() = default;
  explicit BbaRun(Style style) : style_(style) {}

  void fields(Fields& f) override;
  void lookups(Lookups& l) override;
  void sceneStart() override;
  void setUp() override;
  void frame() override;

 protected:
  const StageGoods* goods() const { return goods_; }
  // The reaction of the first slot whose interval is running.
  void reaction();
  // 1.5 s after the use of `item` from `slot`: the goal, or the end of her reaction.
  virtual void endReaction(int slot, const std::string& item);
  // The goal: won, the goal sound, the music stops.
  void meetGoal();

 private:
  Style style_;
  const StageGoods* goods_ = nullptr;
};

}  // namespace gu
