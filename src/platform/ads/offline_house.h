#pragma once
// Inside the offline adverts: the state both offline clients share. Only offline_ads.cpp and
// offline_draw.cpp include this.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/offline_ads.h"

namespace gu::offline {

enum class Client { First, Second };

// One advert's load. The advert object owns it; the house only watches it while it loads.
struct Slot {
  enum class State { Empty, Loading, Ready, Failed };
  State state = State::Empty;
  Client client = Client::First;
  float left = 0;  // seconds until the load ends
  bool fill = false;
  int houseAd = 0;
  std::function<void(bool ok)> done;  // at the end of the load, at a frame's start

  bool busy() const { return state == State::Loading || state == State::Ready; }
};

// A banner on screen, owned by its view object.
struct Banner {
  Slot slot;
  Vec2 centre;
  Vec2 size;
  bool paused = false;
  bool hidden = false;
  float shownFor = 0;  // seconds since its advert last changed
};

// A full-screen advert, showing (the first in the queue) or waiting its turn.
struct Screen {
  enum class Kind { Interstitial, Video };
  Screen(Kind k, Client c, int ad) : kind(k), client(c), houseAd(ad) {}
  Kind kind;
  Client client;
  int houseAd;
  float clock = 0;
  bool ended = false;             // a video has played to its end
  std::function<void()> onEnd;    // event queued when a video ends
  std::function<void()> onClose;  // event queued when it is closed or skipped
};

enum class Control { None, Close, Skip };

// Where things are on the canvas (pixels, 720 x 1280).
struct Rect {
  Vec2 centre;
  Vec2 size;
  bool contains(Vec2 p) const {
    return p.x >= centre.x - size.x / 2 && p.x <= centre.x + size.x / 2 &&
           p.y >= centre.y - size.y / 2 && p.y <= centre.y + size.y / 2;
  }
};
inline constexpr float kBannerHeight = 100;     // the first client's choice for a 720-wide canvas
inline constexpr float kCloseableAfter = 1.0f;  // an interstitial's close button appears then
inline constexpr float kBannerRefresh = 30.0f;  // a shown banner changes its advert this often
inline const Rect kCloseRect{{650, 82}, {104, 104}};
inline const Rect kSkipRect{{620, 82}, {176, 76}};

}  // namespace gu::offline

namespace gu {

struct OfflineAds::House {
  OfflineAdConfig config;
  OfflineAdLook look;
  std::vector<std::weak_ptr<offline::Slot>> loading;  // aliases into the adverts' own state
  std::vector<std::weak_ptr<offline::Banner>> banners;
  std::deque<offline::Screen> screens;
  std::vector<std::function<void()>> due;  // events for the start of the next frame
  int nextHouseAd = 0;
  offline::Control pressed = offline::Control::None;
  bool ownsPress = false;                 // the press under way began on an advert
  mutable std::deque<std::string> words;  // texts drawn this frame (stable addresses)

  void startLoad(const std::shared_ptr<offline::Slot>& slot, offline::Client client,
                 std::function<void(bool)> done = nullptr);
  void present(offline::Screen screen) { screens.push_back(std::move(screen)); }
  bool fill(offline::Client c) const {
    return c == offline::Client::First ? config.fillFirst : config.fillSecond;
  }
  offline::Control controlsShown() const;

  bool beginFrame(float dt, const PointerInput& pointer);
  void draw(DrawList& list) const;
  Json state() const;

 private:
  void advanceLoads(float dt);
  void advanceBanners(float dt);
  void advanceScreen(float dt);
  bool screenPointer(const PointerInput& p);
  bool bannerPointer(const PointerInput& p);
  void close();
  void deliver();
  void drawBanner(DrawList& list, const offline::Banner& b) const;
  void drawScreen(DrawList& list, const offline::Screen& s) const;
};

}  // namespace gu
