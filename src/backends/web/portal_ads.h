#pragma once
// The adverts of the portal build. Web-game portals host a game in a frame, forbid its own
// adverts and show theirs through their SDK: here neither client has banners or house adverts,
// every interstitial becomes the portal's ad break and every video its rewarded break, asked
// of the page's adapter (web/js/portal.js). The game stands still while a break is up, and a
// video's reward is given only when the break says it was watched.
#include <functional>
#include <memory>

#include "platform/ads/ads.h"

namespace gu::web {

class PortalBreaks final : public AdScreen, public std::enable_shared_from_this<PortalBreaks> {
 public:
  // Asks the page for break `id` (rewarded or not); the page answers with finished().
  using Ask = std::function<void(int id, bool rewarded)>;
  explicit PortalBreaks(Ask ask) : ask_(std::move(ask)) {}

  // The two clients; they share this object (and keep it alive).
  std::unique_ptr<FirstAdClient> makeFirstClient();
  std::unique_ptr<SecondAdClient> makeSecondClient();

  // A break; `done(watched)` runs at the start of the frame after the page said it is over.
  // One at a time: asked for while another is up, it is over at once, unwatched.
  void start(bool rewarded, std::function<void(bool watched)> done);
  // From the page: break `id` is over.
  void finished(int id, bool watched);

  bool beginFrame(float dt, const PointerInput& pointer) override;
  bool coversGame() const override { return up_ != 0; }
  void draw(DrawList&) const override {}
  Json state() const override;

 private:
  Ask ask_;
  int next_ = 1;
  int up_ = 0;  // the break on screen; 0: none
  bool upRewarded_ = false;
  std::function<void(bool)> done_;
  // Breaks the page has ended, run at the start of the next frame.
  std::vector<std::pair<std::function<void(bool)>, bool>> due_;
};

}  // namespace gu::web
