#pragma once
// Both advertising clients without a network: house adverts of our own, shown by the engine on
// top of the scene, the same in the headless session, the desktop window and the browser.
//  - Loads take `loadDelay` seconds and then succeed or fail by the client's fill.
//  - Banners are strips at their place (the first client's at the bottom of the canvas); a press
//    on one is the advert's, not the game's.
//  - Interstitials and videos are full-screen overlays, one at a time (a second one waits its
//    turn). While one is up the game's frames stand still (AdScreen::coversGame) and the overlay
//    runs on its own clock. An interstitial can be closed ("Ad_Close") after one second. A video
//    counts down `videoLength` seconds, pays its reward when it ends, and then shows "Ad_Close";
//    before that "Ad_Skip" ends it without the reward.
//  - Events are held until the start of the next frame and delivered there, on the game's thread.
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ads.h"

namespace gu {

class EngineView;

struct OfflineAdConfig {
  bool fillFirst = true;  // whether a load of the first client's adverts succeeds
  bool fillSecond = true;
  float loadDelay = 1.0f;    // seconds from a load to a ready advert (or its failure)
  float videoLength = 5.0f;  // seconds a video plays before it pays
};

// One house advert: its art (asset paths) and its words, already in the player's language.
struct HouseAd {
  std::string banner;   // a wide strip, drawn 720 x 100 (or the size of a banner view)
  std::string picture;  // the full-screen advert's picture, drawn 560 x 560
  std::string headline;
  std::string tagline;
};

// The overlays' own art and words.
struct OfflineAdLook {
  std::string backdrop;     // behind a full-screen advert, the whole canvas
  std::string badge;        // the pill under the word "Advert"
  std::string closeButton;  // "Ad_Close"
  std::string skipButton;   // "Ad_Skip", the pill under the word "Skip"
  std::string barTrack;     // the video's progress bar, empty and full
  std::string barFill;
  std::string advertWord;         // "Advert"
  std::string skipWord;           // "Skip"
  std::string rewardIn;           // the countdown, "{n}" standing for the whole seconds left
  std::string rewardEarned;       // once the video has paid
  std::vector<HouseAd> houseAds;  // taken in turn, one per load; at least one
};

class OfflineAds final : public AdScreen {
 public:
  OfflineAds(OfflineAdConfig config, OfflineAdLook look);
  ~OfflineAds() override;
  OfflineAds(const OfflineAds&) = delete;
  OfflineAds& operator=(const OfflineAds&) = delete;

  // The two clients. They share this object's adverts and its screen, and may outlive it.
  std::unique_ptr<FirstAdClient> makeFirstClient();
  std::unique_ptr<SecondAdClient> makeSecondClient();

  // New art and words (the words of another language), from the next frame drawn on.
  void setLook(OfflineAdLook look);
  // Whether loads started from now on succeed.
  void setFill(bool first, bool second);
  void setLoadDelay(float seconds);
  void setVideoLength(float seconds);
  const OfflineAdConfig& config() const;

  bool beginFrame(float dt, const PointerInput& pointer) override;
  bool coversGame() const override;
  void draw(DrawList& list) const override;
  Json state() const override;

  // Names of the overlays' controls as drawn (DrawItem::object): a scripted tap finds them.
  static const std::string kClose;  // "Ad_Close"
  static const std::string kSkip;   // "Ad_Skip"

  struct House;

 private:
  std::shared_ptr<House> house_;
};

// The offline adverts an engine runs with; null when it has other clients.
OfflineAds* offlineAds(EngineView& engine);

}  // namespace gu
