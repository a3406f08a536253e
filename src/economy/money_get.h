#pragma once
// The coin button: a video of the second advertising client for 1000 coins, paid when the video
// is closed (watched to its end or not). The same press raises the coin request, which the hint
// component answers with the first client's rewarded video and its own 1000 coins.
#include <memory>
#include <string>

#include "platform/ads/ads.h"
#include "platform/audio/audio.h"
#include "platform/scene/component.h"
#include "platform/scene/registry.h"

namespace gu {

inline constexpr int kCoinVideoReward = 1000;

class MoneyGet_Open : public Component {
 public:
  GameObject* money_popup = nullptr;  // "CoinGet_Popup", set in the scene (it starts hidden)
  AudioSource get_sound;
  Sprite* img_money_text = nullptr;  // the coin popup's image, set in the scene
  SpriteRef money_get;
  SpriteRef error_text;
  float second = 0;
  int get_disp = 0;  // 1 from the video's show to its closed event
  int get_kind = 0;
  std::string spotId;  // settings, fixed when the scene starts
  std::string apiKey;
  std::unique_ptr<InterstitialVideo> m_InterstitialVideoAd;

  void fields(Fields& f) override;
  void handlers(Handlers& h) override;
  void sceneStart() override;
  void setUp() override;
  void destroyed() override;

  void Open_MoneyPopup();
  void Load();
  void Show();
  void OnVideoClosed();

 private:
  Subscription closed_;
};

// The coin popup's close button.
class MoneyGet_Close : public Component {
 public:
  GameObject* money_popup = nullptr;
  void handlers(Handlers& h) override { h("ClosePopup", &MoneyGet_Close::ClosePopup); }
  void lookups(Lookups& l) override { l.object("CoinGet_Popup"); }
  void ClosePopup();
};

}  // namespace gu
