#pragma once
// The second advertising client's banner view as a scene component: it sits where its (canvas)
// object is, with the identifiers set in the scene, and loads when the scene starts. The view goes
// with its scene; pausing and hiding it is up to the game (the banner hiders).
//   {"type": "SecondAdBanner", "api_key": "...", "spot_id": "123456", "width": 640, "height": 100}
#include <memory>
#include <string>

#include "platform/ads/ads.h"
#include "platform/scene/component.h"

namespace gu {

class SecondAdBanner : public Component {
 public:
  std::string api_key;
  std::string spot_id;
  float width = 640;
  float height = 100;

  void fields(Fields& f) override;
  void sceneStart() override;
  void destroyed() override { view_.reset(); }

  // Null before the scene starts, and for identifiers of the wrong shape (the view never loads).
  SecondBannerView* view() const { return view_.get(); }

 private:
  std::unique_ptr<SecondBannerView> view_;
};

}  // namespace gu
