#pragma once
// The two advertising clients the game talks to, as interfaces. The game never knows which
// network (if any) is behind them; the offline implementations (offline_ads.h) show house
// adverts of our own, and a network's SDK would be one more implementation.
//
// Threads: every call is made on the game's thread, and every event (loaded, rewarded, closed)
// reaches the game on that thread at the start of a frame, before the scene's steps.
#include <memory>
#include <string>

#include "platform/ads/ad_event.h"
#include "platform/assets/json_fwd.h"
#include "platform/input/pointer.h"
#include "platform/render/draw_list.h"

namespace gu {

// What a load asks for. The game sets no options (no targeting, no test devices).
struct AdRequest {};

enum class AdPosition { Bottom, Top };

// A banner's size in canvas pixels: a width of 0 is the full width of the screen, a height of 0
// leaves the height to the client (it picks one that suits the device).
struct AdSize {
  float width = 0;
  float height = 0;
  static AdSize fullWidth() { return {}; }
};

// --- the first client: bottom banner, interstitials, the rewarded video ---

class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void load(const AdRequest& request) = 0;
};

// A full-screen advert, created per ad-unit identifier. Once shown it is used up.
class Interstitial {
 public:
  virtual ~Interstitial() = default;
  virtual void load(const AdRequest& request) = 0;
  void load() { load(AdRequest{}); }
  virtual bool isLoaded() const = 0;
  virtual void show() = 0;
};

struct Reward {
  std::string type;
  double amount = 0;
};

// The rewarded video: the client has one for the whole program. `rewarded` comes when the
// video has played to its end; `closed` when the player closes it (also without a reward).
class RewardedVideo {
 public:
  virtual ~RewardedVideo() = default;
  virtual void load(const AdRequest& request, const std::string& adUnitId) = 0;
  virtual bool isLoaded() const = 0;
  virtual void show() = 0;

  AdEvent<const std::string&> failedToLoad;  // with what went wrong
  AdEvent<const Reward&> rewarded;
  AdEvent<> closed;
};

class FirstAdClient {
 public:
  virtual ~FirstAdClient() = default;
  virtual void initialise(const std::string& applicationId) = 0;
  // The view stays on screen while the returned object lives.
  virtual std::unique_ptr<BannerView> createBannerView(const std::string& adUnitId, AdSize size,
                                                       AdPosition position) = 0;
  virtual std::unique_ptr<Interstitial> createInterstitial(const std::string& adUnitId) = 0;
  virtual RewardedVideo& rewardedVideo() = 0;
};

// --- the second client: banner views on scene objects, an interstitial, interstitial videos ---

// A banner view that sits where its scene object is (canvas pixels).
class SecondBannerView {
 public:
  virtual ~SecondBannerView() = default;
  virtual void place(Vec2 centre, Vec2 size) = 0;
  virtual void load() = 0;
  virtual void pause() = 0;  // no more refreshes
  virtual void resume() = 0;
  virtual void hide() = 0;
  virtual void show() = 0;
  virtual bool paused() const = 0;
  virtual bool hidden() const = 0;
};

// A video advert. `closed` comes once for every video shown, watched to its end or not.
class InterstitialVideo {
 public:
  virtual ~InterstitialVideo() = default;
  virtual void load() = 0;
  virtual bool isLoaded() const = 0;
  virtual void show() = 0;
  // Gives up the advert; the object stays safe to call and does nothing more.
  virtual void release() = 0;

  AdEvent<> closed;
};

class SecondAdClient {
 public:
  virtual ~SecondAdClient() = default;
  // The view stays on screen while the returned object lives (unless hidden).
  virtual std::unique_ptr<SecondBannerView> createBannerView(const std::string& apiKey,
                                                             const std::string& spotId) = 0;
  // The one interstitial of the program. show() of an advert that has not loaded does nothing.
  virtual void loadInterstitial(const std::string& apiKey, const std::string& spotId) = 0;
  virtual void showInterstitial() = 0;
  virtual std::unique_ptr<InterstitialVideo> createInterstitialVideo(const std::string& spotId,
                                                                     const std::string& apiKey) = 0;
};

// What the engine asks of the advertising side in every frame.
class AdScreen {
 public:
  virtual ~AdScreen() = default;
  // At the start of a frame: the clients' own clocks run, a full-screen advert or a banner sees
  // the pointer, and the events that are due reach the game. True when the pointer belongs to an
  // advert in this frame, so the scene must not see it.
  virtual bool beginFrame(float dt, const PointerInput& pointer) = 0;
  // True while a full-screen advert covers the game: the scene's frames stand still.
  virtual bool coversGame() const = 0;
  // Appends what the adverts show, on top of the scene.
  virtual void draw(DrawList& list) const = 0;
  // What is on screen and loading, for dumps and tests.
  virtual Json state() const = 0;
};

// Clients that never have an advert: what the game gets when no advertising is wired in.
class NoFirstAdClient final : public FirstAdClient {
 public:
  NoFirstAdClient();
  ~NoFirstAdClient() override;
  void initialise(const std::string&) override {}
  std::unique_ptr<BannerView> createBannerView(const std::string&, AdSize, AdPosition) override;
  std::unique_ptr<Interstitial> createInterstitial(const std::string&) override;
  RewardedVideo& rewardedVideo() override { return *video_; }

 private:
  std::unique_ptr<RewardedVideo> video_;
};

class NoSecondAdClient final : public SecondAdClient {
 public:
  std::unique_ptr<SecondBannerView> createBannerView(const std::string&,
                                                     const std::string&) override;
  void loadInterstitial(const std::string&, const std::string&) override {}
  void showInterstitial() override {}
  std::unique_ptr<InterstitialVideo> createInterstitialVideo(const std::string&,
                                                             const std::string&) override;
};

}  // namespace gu
