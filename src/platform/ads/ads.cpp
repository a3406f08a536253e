/*
 * Gives the game advert objects that accept every call and never have an advert: loads start
 * nothing, isLoaded() stays false and no event is emitted. The factories hand back real objects
 * and not null, so a caller goes through its usual load, ask and show path and finds nothing
 * ready.
 */
#include "platform/ads/ads.h"

namespace gu {

namespace {

class NoBannerView final : public BannerView {
 public:
  void load(const AdRequest&) override {}
};

// Overriding load(const AdRequest&) alone would hide the base's load() without arguments from
// calls through this type; the using declaration keeps it visible.
class NoInterstitial final : public Interstitial {
 public:
  using Interstitial::load;
  void load(const AdRequest&) override {}
  bool isLoaded() const override { return false; }
  void show() override {}
};

class NoRewardedVideo final : public RewardedVideo {
 public:
  void load(const AdRequest&, const std::string&) override {}
  bool isLoaded() const override { return false; }
  void show() override {}
};

// Keeps both flags although nothing is drawn, so paused() and hidden() still answer by the last
// call made.
class NoSecondBannerView final : public SecondBannerView {
 public:
  void place(Vec2, Vec2) override {}
  void load() override {}
  void pause() override { paused_ = true; }
  void resume() override { paused_ = false; }
  void hide() override { hidden_ = true; }
  void show() override { hidden_ = false; }
  bool paused() const override { return paused_; }
  bool hidden() const override { return hidden_; }

 private:
  bool paused_ = false;
  bool hidden_ = false;
};

class NoInterstitialVideo final : public InterstitialVideo {
 public:
  void load() override {}
  bool isLoaded() const override { return false; }
  void show() override {}
  void release() override {}
};

}  // namespace

// The video lives as long as the client, so the reference from rewardedVideo() and subscriptions
// to its events hold until then.
NoFirstAdClient::NoFirstAdClient() : video_(std::make_unique<NoRewardedVideo>()) {}
NoFirstAdClient::~NoFirstAdClient() = default;

std::unique_ptr<BannerView> NoFirstAdClient::createBannerView(const std::string&, AdSize,
                                                              AdPosition) {
  return std::make_unique<NoBannerView>();
}

std::unique_ptr<Interstitial> NoFirstAdClient::createInterstitial(const std::string&) {
  return std::make_unique<NoInterstitial>();
}

std::unique_ptr<SecondBannerView> NoSecondAdClient::createBannerView(const std::string&,
                                                                     const std::string&) {
  return std::make_unique<NoSecondBannerView>();
}

std::unique_ptr<InterstitialVideo> NoSecondAdClient::createInterstitialVideo(const std::string&,
                                                                             const std::string&) {
  return std::make_unique<NoInterstitialVideo>();
}

}  // namespace gu
