#pragma once
// The hint button: a rewarded video of the first advertising client unlocks the current stage's
// hint picture. The same component answers the coin button's request with a rewarded video of
// its own (1000 coins) and shows the coin popup's refusals. One reward kind tells the rewarded
// event what the reward is for; the hint or the coins follow 0.5 s of game frames later.
#include <vector>

#include "platform/ads/ads.h"
#include "platform/audio/audio.h"
#include "platform/scene/component.h"
#include "platform/scene/registry.h"

namespace gu {

inline constexpr float kRewardDisplayDelay = 0.5f;

class Hint_Open : public Component {
 public:
  enum Kind { kNone = 0, kHint = 1, kCoins = 2 };

  GameObject* hint_popup = nullptr;
  GameObject* hint_text = nullptr;
  std::vector<SpriteRef> stages;  // a hint picture a floor, in floor order
  SpriteRef error_text;
  Sprite* img_hint_text = nullptr;
  float second = 0;
  int hint_disp = 0;  // 1: a hint was earned and waits to be shown
  GameObject* money_popup = nullptr;
  AudioSource get_sound;
  Sprite* img_money_text = nullptr;
  SpriteRef money_get;
  SpriteRef money_error;
  SpriteRef money_error02;
  int get_disp = 0;  // 1: coins were earned and wait to be paid
  int get_kind = kNone;
  RewardedVideo* rewardVideo = nullptr;

  void fields(Fields& f) override;
  void lookups(Lookups& l) override;
  void handlers(Handlers& h) override { h("Open_HintPopup", &Hint_Open::Open_HintPopup); }
  void setUp() override;
  void frame() override;

  void RequestRewardVideo();
  void Open_HintPopup();
  void HandleRewardVideoRewarded(const Reward& reward);

 private:
  void showEarnedHint(float dt);
  void answerCoinRequest();
  void payEarnedCoins(float dt);
  void showRefusal();
  Subscription rewarded_, failed_, closed_;
};

// The hint popup's close button.
class Hint_Close : public Component {
 public:
  void lookups(Lookups& l) override;
  GameObject* hint_popup = nullptr;
  GameObject* hint_text = nullptr;
  void handlers(Handlers& h) override { h("ClosePopup", &Hint_Close::ClosePopup); }
  void ClosePopup();
};

}  // namespace gu
