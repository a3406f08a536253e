/*
 * Turns the game's interstitials and videos into ad breaks asked of the page. Loading an advert
 * only arms it; showing it goes through `OneBreak` to `PortalBreaks::start`, which asks the page
 * and keeps the callback. The page's answer comes in by `finished`, which only queues that
 * callback, and the next `beginFrame` runs it. Both clients and the adverts they make hold the
 * same `PortalBreaks`, so one break at a time holds across all of them.
 */
#include "backends/web/portal_ads.h"

#include "platform/assets/json_file.h"

namespace gu::web {

namespace {

using Breaks = std::shared_ptr<PortalBreaks>;

// One advert of ours: ready once loaded (the portal decides whether it has one), used up when
// shown as a break. What runs when the break is over is dropped with its advert.
class OneBreak {
 public:
  explicit OneBreak(Breaks breaks) : breaks_(std::move(breaks)) {}
  void arm() { armed_ = true; }
  void disarm() { armed_ = false; }
  bool armed() const { return armed_; }
  void show(bool rewarded, std::function<void(bool watched)> over) {
    if (!armed_) return;
    armed_ = false;
    // `PortalBreaks` keeps the callback and may outlive this advert, while the callbacks of the
    // videos below use their `this`. The token dies with the advert, so a late answer finds it
    // expired and does nothing.
    std::weak_ptr<bool> alive = alive_;
    breaks_->start(rewarded, [alive, over = std::move(over)](bool watched) {
      if (!alive.expired()) over(watched);
    });
  }

 private:
  Breaks breaks_;
  bool armed_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class BreakInterstitial final : public Interstitial {
 public:
  explicit BreakInterstitial(Breaks breaks) : advert_(std::move(breaks)) {}
  void load(const AdRequest&) override { advert_.arm(); }
  bool isLoaded() const override { return advert_.armed(); }
  void show() override {
    advert_.show(false, [](bool) {});
  }

 private:
  OneBreak advert_;
};

class BreakRewardedVideo final : public RewardedVideo {
 public:
  explicit BreakRewardedVideo(Breaks breaks) : advert_(std::move(breaks)) {}
  void load(const AdRequest&, const std::string&) override { advert_.arm(); }
  bool isLoaded() const override { return advert_.armed(); }
  void show() override {
    // `closed` fires whether or not the break was watched, and after `rewarded` when it was.
    advert_.show(true, [this](bool watched) {
      if (watched) rewarded.emit(Reward{"coins", 1});
      closed.emit();
    });
  }

 private:
  OneBreak advert_;
};

class BreakFirstClient final : public FirstAdClient {
 public:
  explicit BreakFirstClient(Breaks breaks) : breaks_(breaks), video_(breaks) {}
  void initialise(const std::string&) override {}
  std::unique_ptr<BannerView> createBannerView(const std::string& unit, AdSize size,
                                               AdPosition position) override {
    return none_.createBannerView(unit, size, position);
  }
  // Each interstitial made here is armed and used up on its own, while the client has a single
  // rewarded video.
  std::unique_ptr<Interstitial> createInterstitial(const std::string&) override {
    return std::make_unique<BreakInterstitial>(breaks_);
  }
  RewardedVideo& rewardedVideo() override { return video_; }

 private:
  Breaks breaks_;
  BreakRewardedVideo video_;
  NoFirstAdClient none_;
};

// The coin video: the game pays on `closed`, so a break not watched to its end closes nothing
// and leaves the video ready for another try.
class BreakInterstitialVideo final : public InterstitialVideo {
 public:
  explicit BreakInterstitialVideo(Breaks breaks) : advert_(std::move(breaks)) {}
  void load() override {
    if (!released_) advert_.arm();
  }
  bool isLoaded() const override { return advert_.armed(); }
  void show() override {
    advert_.show(true, [this](bool watched) {
      // `release` can come while the break is still up; its end must then neither emit `closed`
      // nor arm the advert again.
      if (released_) return;
      if (watched)
        closed.emit();
      else
        advert_.arm();
    });
  }
  void release() override {
    released_ = true;
    advert_.disarm();
  }

 private:
  OneBreak advert_;
  bool released_ = false;
};

class BreakSecondClient final : public SecondAdClient {
 public:
  explicit BreakSecondClient(Breaks breaks) : breaks_(breaks), interstitial_(breaks) {}
  std::unique_ptr<SecondBannerView> createBannerView(const std::string& key,
                                                     const std::string& spot) override {
    return none_.createBannerView(key, spot);
  }
  void loadInterstitial(const std::string&, const std::string&) override { interstitial_.arm(); }
  void showInterstitial() override {
    interstitial_.show(false, [](bool) {});
  }
  std::unique_ptr<InterstitialVideo> createInterstitialVideo(const std::string&,
                                                             const std::string&) override {
    return std::make_unique<BreakInterstitialVideo>(breaks_);
  }

 private:
  Breaks breaks_;
  OneBreak interstitial_;  // the one of the program
  NoSecondAdClient none_;
};

}  // namespace

// `shared_from_this` needs the object to be owned by a `shared_ptr` already; on one made any other
// way it throws.
std::unique_ptr<FirstAdClient> PortalBreaks::makeFirstClient() {
  return std::make_unique<BreakFirstClient>(shared_from_this());
}

std::unique_ptr<SecondAdClient> PortalBreaks::makeSecondClient() {
  return std::make_unique<BreakSecondClient>(shared_from_this());
}

void PortalBreaks::start(bool rewarded, std::function<void(bool watched)> done) {
  if (up_ != 0) {
    // Queued rather than called, so `done` never runs inside `start`, even when the break is
    // refused.
    due_.emplace_back(std::move(done), false);
    return;
  }
  // Everything is recorded before `ask_` runs, so a page that answers from within that call finds
  // its break up and its callback in place. Ids count from 1, which leaves 0 to mean none.
  up_ = next_++;
  upRewarded_ = rewarded;
  done_ = std::move(done);
  ask_(up_, rewarded);
}

void PortalBreaks::finished(int id, bool watched) {
  // An answer counts once and only for the break that is up: a second `finished(3, true)` finds
  // `up_` at 0 and is dropped, as is a late answer for break 3 while 4 is up.
  if (id != up_ || up_ == 0) return;
  up_ = 0;
  due_.emplace_back(std::move(done_), watched);
  done_ = nullptr;
}

bool PortalBreaks::beginFrame(float, const PointerInput&) {
  // The queue is moved out first because a callback may start another break, and a refused one
  // adds to `due_`; that entry waits for the next frame instead of disturbing this loop.
  auto due = std::move(due_);
  due_.clear();
  for (auto& [done, watched] : due)
    if (done) done(watched);
  // Read after the callbacks, so a break one of them has just opened already holds the pointer in
  // this frame.
  return up_ != 0;  // the pointer is the portal's while its advert is up
}

Json PortalBreaks::state() const {
  Json s = Json::object();
  s["portal"] = true;
  s["break"] = up_ == 0 ? Json(nullptr) : Json{{"id", up_}, {"rewarded", upRewarded_}};
  return s;
}

}  // namespace gu::web
