/*
 * Stands in for both advertising networks with house adverts. Client and advert objects share one
 * House: a load puts a Slot on its watch list, and showing a full-screen advert queues a Screen.
 * Once a frame the house counts down loads, rotates banners, handles the pointer, runs the front
 * screen's clock and then delivers the queued events; loads and clocks move only in that call. It
 * points weakly at slots and banners, so these go with their advert object, while a queued Screen
 * plays on.
 */
#include "platform/ads/offline_ads.h"

#include <algorithm>

#include "platform/ads/offline_house.h"
#include "platform/assets/json_file.h"
#include "platform/scene/engine_view.h"

namespace gu {

using offline::Banner;
using offline::Client;
using offline::Control;
using offline::Screen;
using offline::Slot;

const std::string OfflineAds::kClose = "Ad_Close";
const std::string OfflineAds::kSkip = "Ad_Skip";

namespace {

using HousePtr = std::shared_ptr<OfflineAds::House>;

// A token the adverts' queued events check, so an event for an object that has gone is dropped.
using Life = std::shared_ptr<int>;
using WeakLife = std::weak_ptr<int>;

std::shared_ptr<Slot> newSlot() {
  return std::make_shared<Slot>();
}

class OfflineBannerView final : public BannerView {
 public:
  OfflineBannerView(HousePtr house, AdSize size, AdPosition position)
      : house_(std::move(house)), banner_(std::make_shared<Banner>()) {
    // A size that is zero or negative falls back to the canvas width and kBannerHeight. The centre
    // lies half a height from the edge, so a strip 100 high at the top gets y = 50.
    float w = size.width > 0 ? size.width : kCanvasWidth;
    float h = size.height > 0 ? size.height : offline::kBannerHeight;
    float y = position == AdPosition::Bottom ? kCanvasHeight - h / 2 : h / 2;
    banner_->centre = {kCanvasWidth / 2, y};
    banner_->size = {w, h};
    house_->banners.push_back(banner_);
  }
  void load(const AdRequest&) override {
    Slot& s = banner_->slot;
    // The aliasing pointer shares ownership of the whole banner, so the house's weak entry expires
    // with it. busy() includes Ready, so loading a filled banner does nothing; a failed one may
    // load again.
    if (!s.busy()) house_->startLoad(std::shared_ptr<Slot>(banner_, &s), Client::First);
  }

 private:
  HousePtr house_;
  std::shared_ptr<Banner> banner_;
};

class OfflineInterstitial final : public Interstitial {
 public:
  explicit OfflineInterstitial(HousePtr house) : house_(std::move(house)) {}
  using Interstitial::load;
  void load(const AdRequest&) override {
    if (!slot_->busy()) house_->startLoad(slot_, Client::First);
  }
  bool isLoaded() const override { return slot_->state == Slot::State::Ready; }
  void show() override {
    if (!isLoaded()) return;
    // Emptied first: the Screen keeps its own advert index, so the next load can begin while this
    // advert is up.
    slot_->state = Slot::State::Empty;
    house_->present({Screen::Kind::Interstitial, Client::First, slot_->houseAd});
  }

 private:
  HousePtr house_;
  std::shared_ptr<Slot> slot_ = newSlot();
};

class OfflineRewardedVideo final : public RewardedVideo {
 public:
  explicit OfflineRewardedVideo(HousePtr house) : house_(std::move(house)) {}
  void load(const AdRequest&, const std::string&) override {
    if (slot_->busy()) return;
    WeakLife life = life_;
    // Success raises no event and shows only in isLoaded(). The callback can outlive this object
    // in the house's queue, so it tests the token before using `this`.
    house_->startLoad(slot_, Client::First, [this, life](bool ok) {
      if (!ok && !life.expired()) failedToLoad.emit("no advert to show");
    });
  }
  bool isLoaded() const override { return slot_->state == Slot::State::Ready; }
  void show() override {
    if (!isLoaded()) return;
    slot_->state = Slot::State::Empty;
    WeakLife life = life_;
    Screen s{Screen::Kind::Video, Client::First, slot_->houseAd};
    // Close appears only after the video has ended, so `rewarded` comes before `closed`; a skipped
    // video emits `closed` alone.
    s.onEnd = [this, life] {
      if (!life.expired()) rewarded.emit(Reward{"coins", 1});
    };
    s.onClose = [this, life] {
      if (!life.expired()) closed.emit();
    };
    house_->present(std::move(s));
  }

 private:
  HousePtr house_;
  std::shared_ptr<Slot> slot_ = newSlot();
  Life life_ = std::make_shared<int>(0);
};

class OfflineFirstClient final : public FirstAdClient {
 public:
  // Members initialise in declaration order: house_ copies the pointer before video_ moves it
  // away, so house_ must stay declared first.
  explicit OfflineFirstClient(HousePtr house)
      : house_(house), video_(std::make_unique<OfflineRewardedVideo>(std::move(house))) {}
  void initialise(const std::string&) override {}
  std::unique_ptr<BannerView> createBannerView(const std::string&, AdSize size,
                                               AdPosition position) override {
    return std::make_unique<OfflineBannerView>(house_, size, position);
  }
  std::unique_ptr<Interstitial> createInterstitial(const std::string&) override {
    return std::make_unique<OfflineInterstitial>(house_);
  }
  RewardedVideo& rewardedVideo() override { return *video_; }

 private:
  HousePtr house_;
  std::unique_ptr<OfflineRewardedVideo> video_;
};

class OfflineSecondBannerView final : public SecondBannerView {
 public:
  explicit OfflineSecondBannerView(HousePtr house)
      : house_(std::move(house)), banner_(std::make_shared<Banner>()) {
    banner_->centre = {kCanvasWidth / 2, offline::kBannerHeight / 2};
    banner_->size = {640, offline::kBannerHeight};
    house_->banners.push_back(banner_);
  }
  void place(Vec2 centre, Vec2 size) override {
    banner_->centre = centre;
    banner_->size = size;
  }
  void load() override {
    Slot& s = banner_->slot;
    if (!s.busy()) house_->startLoad(std::shared_ptr<Slot>(banner_, &s), Client::Second);
  }
  // Pausing stops only the refresh clock: a paused banner is still drawn and still takes presses.
  // Hiding stops all three, and neither holds up a load.
  void pause() override { banner_->paused = true; }
  void resume() override { banner_->paused = false; }
  void hide() override { banner_->hidden = true; }
  void show() override { banner_->hidden = false; }
  bool paused() const override { return banner_->paused; }
  bool hidden() const override { return banner_->hidden; }

 private:
  HousePtr house_;
  std::shared_ptr<Banner> banner_;
};

class OfflineInterstitialVideo final : public InterstitialVideo {
 public:
  explicit OfflineInterstitialVideo(HousePtr house) : house_(std::move(house)) {}
  void load() override {
    if (!released_ && !slot_->busy()) house_->startLoad(slot_, Client::Second);
  }
  bool isLoaded() const override { return !released_ && slot_->state == Slot::State::Ready; }
  void show() override {
    if (!isLoaded()) return;
    slot_->state = Slot::State::Empty;
    WeakLife life = life_;
    Screen s{Screen::Kind::Video, Client::Second, slot_->houseAd};
    s.onClose = [this, life] {
      if (!life.expired()) closed.emit();
    };
    house_->present(std::move(s));
  }
  // Final for this object, since nothing clears the flag. A video already queued plays on, because
  // its Screen belongs to the house, and `closed` still follows while this object lives.
  void release() override {
    released_ = true;
    slot_ = newSlot();  // a load under way is forgotten
  }

 private:
  HousePtr house_;
  std::shared_ptr<Slot> slot_ = newSlot();
  Life life_ = std::make_shared<int>(0);
  bool released_ = false;
};

class OfflineSecondClient final : public SecondAdClient {
 public:
  explicit OfflineSecondClient(HousePtr house) : house_(std::move(house)) {}
  std::unique_ptr<SecondBannerView> createBannerView(const std::string&,
                                                     const std::string&) override {
    return std::make_unique<OfflineSecondBannerView>(house_);
  }
  void loadInterstitial(const std::string&, const std::string&) override {
    if (!interstitial_->busy()) house_->startLoad(interstitial_, Client::Second);
  }
  void showInterstitial() override {
    if (interstitial_->state != Slot::State::Ready) return;
    interstitial_->state = Slot::State::Empty;
    house_->present({Screen::Kind::Interstitial, Client::Second, interstitial_->houseAd});
  }
  std::unique_ptr<InterstitialVideo> createInterstitialVideo(const std::string&,
                                                             const std::string&) override {
    return std::make_unique<OfflineInterstitialVideo>(house_);
  }

 private:
  HousePtr house_;
  std::shared_ptr<Slot> interstitial_ = newSlot();
};

}  // namespace

// Callers check busy() first: a slot listed twice in `loading` would count down twice a frame.
// Delay and fill are fixed here, so later setters affect only later loads. Adverts are dealt in
// turn, failed loads included: with three, loads get 0, 1, 2, 0.
void OfflineAds::House::startLoad(const std::shared_ptr<Slot>& slot, Client client,
                                  std::function<void(bool)> done) {
  slot->state = Slot::State::Loading;
  slot->client = client;
  slot->left = config.loadDelay;
  slot->fill = fill(client);
  slot->houseAd = look.houseAds.empty() ? 0 : nextHouseAd++ % int(look.houseAds.size());
  slot->done = std::move(done);
  loading.push_back(slot);
}

// Drawing and pointer handling both ask here, so the control that reacts is the one shown. An
// interstitial has none at 0.9 s and Close at 1.0 s.
Control OfflineAds::House::controlsShown() const {
  if (screens.empty()) return Control::None;
  const Screen& s = screens.front();
  if (s.kind == Screen::Kind::Video) return s.ended ? Control::Close : Control::Skip;
  return s.clock >= offline::kCloseableAfter ? Control::Close : Control::None;
}

// The pointer comes before the screen's clock, so a press on a screen is judged against the
// controls last drawn. Delivery comes last because handlers may load or show adverts, which
// changes the lists walked above.
bool OfflineAds::House::beginFrame(float dt, const PointerInput& pointer) {
  advanceLoads(dt);
  advanceBanners(dt);
  bool taken = screens.empty() ? bannerPointer(pointer) : screenPointer(pointer);
  advanceScreen(dt);
  deliver();
  return taken;
}

// Finished slots are collected with strong pointers before `loading` is pruned, so they are still
// there to receive their outcome. A 1 s delay with 0.25 s frames ends on the fourth; a zero delay
// ends on the next call.
void OfflineAds::House::advanceLoads(float dt) {
  std::vector<std::shared_ptr<Slot>> finished;
  for (auto& weak : loading) {
    auto slot = weak.lock();
    if (!slot || slot->state != Slot::State::Loading) continue;
    slot->left -= dt;
    if (slot->left <= 0) finished.push_back(slot);
  }
  loading.erase(std::remove_if(loading.begin(), loading.end(),
                               [](const std::weak_ptr<Slot>& w) {
                                 auto s = w.lock();
                                 return !s || s->state != Slot::State::Loading || s->left <= 0;
                               }),
                loading.end());
  for (auto& slot : finished) {
    slot->state = slot->fill ? Slot::State::Ready : Slot::State::Failed;
    // Moved out so it runs once, and queued so that no handler runs in the middle of this loop.
    if (auto done = std::move(slot->done)) {
      bool ok = slot->fill;
      due.push_back([done, ok] { done(ok); });
    }
  }
}

void OfflineAds::House::advanceBanners(float dt) {
  banners.erase(std::remove_if(banners.begin(), banners.end(),
                               [](const std::weak_ptr<Banner>& w) { return w.expired(); }),
                banners.end());
  for (auto& weak : banners) {
    auto b = weak.lock();
    if (b->slot.state != Slot::State::Ready || b->paused || b->hidden) continue;
    b->shownFor += dt;
    // Only time spent ready, unpaused and visible counts: 20 s shown, a pause, then 10 s more
    // changes the advert. With no house adverts the time keeps adding up until setLook() supplies
    // some.
    if (b->shownFor >= offline::kBannerRefresh && !look.houseAds.empty()) {
      b->shownFor = 0;
      b->slot.houseAd = nextHouseAd++ % int(look.houseAds.size());
    }
  }
}

void OfflineAds::House::advanceScreen(float dt) {
  if (screens.empty()) return;
  Screen& s = screens.front();
  // Screens waiting their turn stay at 0. The length is read each frame, so a new one applies to a
  // video already playing, and `ended` keeps onEnd from being queued twice.
  s.clock += dt;
  if (s.kind == Screen::Kind::Video && !s.ended && s.clock >= config.videoLength) {
    s.ended = true;
    if (s.onEnd) due.push_back(s.onEnd);
  }
}

namespace {

// The rectangles overlap, x from 598 to 702 for Close and 532 to 708 for Skip, so a point such as
// (650, 82) needs `shown` to decide.
Control controlAt(Control shown, Vec2 p) {
  if (shown == Control::Close && offline::kCloseRect.contains(p)) return Control::Close;
  if (shown == Control::Skip && offline::kSkipRect.contains(p)) return Control::Skip;
  return Control::None;
}

}  // namespace

bool OfflineAds::House::screenPointer(const PointerInput& p) {
  // A control works like a button: pressed on it and released on it.
  if (p.wentDown) {
    pressed = controlAt(controlsShown(), p.position);
    ownsPress = true;
  }
  // If Skip turns into Close under a held finger, the release no longer matches `pressed` and does
  // nothing. A press begun before the screen came up closes nothing either.
  if (p.wentUp) {
    if (pressed != Control::None && controlAt(controlsShown(), p.position) == pressed) close();
    pressed = Control::None;
    ownsPress = false;
  }
  return true;
}

bool OfflineAds::House::bannerPointer(const PointerInput& p) {
  if (p.wentDown) {
    ownsPress = false;
    for (auto& weak : banners) {
      auto b = weak.lock();
      if (b && b->slot.state == Slot::State::Ready && !b->hidden &&
          offline::Rect{b->centre, b->size}.contains(p.position))
        ownsPress = true;
    }
  }
  // Ownership is settled on the way down and lasts even if the finger slides off the strip. Read
  // before it is cleared, so the release frame is taken too.
  bool taken = ownsPress;
  if (p.wentUp) ownsPress = false;
  return taken;
}

// Needs a front screen, which the caller's matched control guarantees. Skip and Close share this
// path; advanceScreen() alone decides whether the reward is queued.
void OfflineAds::House::close() {
  Screen s = std::move(screens.front());
  screens.pop_front();
  if (s.onClose) due.push_back(std::move(s.onClose));
}

void OfflineAds::House::deliver() {
  // Events queued while these run (a load started by a handler) wait for the next frame.
  auto now = std::move(due);
  due.clear();
  for (auto& event : now) event();
}

namespace {

const char* stateName(Slot::State s) {
  switch (s) {
    case Slot::State::Empty:
      return "empty";
    case Slot::State::Loading:
      return "loading";
    case Slot::State::Ready:
      return "ready";
    case Slot::State::Failed:
      return "failed";
  }
  return "";
}

const char* clientName(Client c) {
  return c == Client::First ? "first" : "second";
}

}  // namespace

Json OfflineAds::House::state() const {
  Json out;
  out["fill"] = {{"first", config.fillFirst}, {"second", config.fillSecond}};
  Json showing = nullptr;
  if (!screens.empty()) {
    const Screen& s = screens.front();
    showing = {{"kind", s.kind == Screen::Kind::Video ? "video" : "interstitial"},
               {"client", clientName(s.client)},
               {"clock", s.clock},
               {"ended", s.ended}};
  }
  out["showing"] = showing;
  out["waiting"] = screens.empty() ? 0 : int(screens.size()) - 1;
  Json list = Json::array();
  for (auto& weak : banners) {
    auto b = weak.lock();
    if (!b) continue;
    list.push_back({{"client", clientName(b->slot.client)},
                    {"state", stateName(b->slot.state)},
                    {"paused", b->paused},
                    {"hidden", b->hidden}});
  }
  out["banners"] = list;
  return out;
}

OfflineAds::OfflineAds(OfflineAdConfig config, OfflineAdLook look)
    : house_(std::make_shared<House>()) {
  house_->config = config;
  house_->look = std::move(look);
}

// Clients keep the house alive through their own pointers, but frames reach it only through this
// object, so their loads then stand still.
OfflineAds::~OfflineAds() = default;

std::unique_ptr<FirstAdClient> OfflineAds::makeFirstClient() {
  return std::make_unique<OfflineFirstClient>(house_);
}

std::unique_ptr<SecondAdClient> OfflineAds::makeSecondClient() {
  return std::make_unique<OfflineSecondClient>(house_);
}

// A shorter list can replace a longer one: drawing wraps stored indices, so index 4 among three
// adverts shows number 1.
void OfflineAds::setLook(OfflineAdLook look) {
  house_->look = std::move(look);
}

void OfflineAds::setFill(bool first, bool second) {
  house_->config.fillFirst = first;
  house_->config.fillSecond = second;
}

void OfflineAds::setLoadDelay(float seconds) {
  house_->config.loadDelay = seconds;
}

void OfflineAds::setVideoLength(float seconds) {
  house_->config.videoLength = seconds;
}

const OfflineAdConfig& OfflineAds::config() const {
  return house_->config;
}

bool OfflineAds::beginFrame(float dt, const PointerInput& pointer) {
  return house_->beginFrame(dt, pointer);
}

bool OfflineAds::coversGame() const {
  return !house_->screens.empty();
}

void OfflineAds::draw(DrawList& list) const {
  house_->draw(list);
}

Json OfflineAds::state() const {
  return house_->state();
}

// The cast gives null for another kind of AdScreen and for a null pointer alike.
OfflineAds* offlineAds(EngineView& engine) {
  return dynamic_cast<OfflineAds*>(engine.adScreen());
}

}  // namespace gu
