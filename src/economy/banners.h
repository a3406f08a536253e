#pragma once
// Banner placements. Banner_Ad puts the first client's banner at the bottom of the screen for
// as long as its scene lasts. The hiders sit on objects that carry a second-client banner view
// (SecondAdBanner): when the buttons that leave their scene raise the request, they pause and
// hide that view, so it does not stay over the next scene.
#include <memory>

#include "platform/ads/ads.h"
#include "platform/scene/component.h"
#include "platform/scene/registry.h"

namespace gu {

class Banner_Ad : public Component {
 public:
  std::unique_ptr<BannerView> bannerView;
  void setUp() override;
  void RequestBanner();
};

// Pauses and hides the banner view on its own object when `request` is raised, and lowers it.
void hideBannerOnRequest(Component& hider, int& request);

class Banner_Hide : public Component {  // the game-over scene's banner
 public:
  void frame() override;
};

class Banner_Hide02 : public Component {  // the stage select's banner
 public:
  void frame() override;
};

class Banner_Hide3 : public Component {  // the title's banner
 public:
  void frame() override;
};

}  // namespace gu
