/*
 * Takes a banner's identifiers and size from the scene, checks the identifiers when it starts and,
 * if both pass, creates the view, places it and starts its load.
 */
#include "platform/ads/second_banner.h"

#include "platform/ads/ad_ids.h"
#include "platform/scene/engine_view.h"
#include "platform/scene/registry.h"
#include "platform/services/log.h"

namespace gu {

void SecondAdBanner::fields(Fields& f) {
  f("api_key", api_key);
  f("spot_id", spot_id);
  f("width", width);
  f("height", height);
}

void SecondAdBanner::sceneStart() {
  if (!ads::isApiKey(api_key) || !ads::isSpotId(spot_id)) {
    // Named by its object; the key itself is never written to the log.
    engine().log().write("SecondAdBanner on " + object().name() +
                         ": an API key is 40 lower-case hexadecimal characters and a spot "
                         "identifier six digits; the banner stays empty");
    return;
  }
  view_ = engine().secondAds().createBannerView(api_key, spot_id);
  // Read once, at scene start: moving the object later does not move the banner by itself.
  Vec3 p = object().position();
  view_->place({p.x, p.y}, {width, height});
  view_->load();
}

}  // namespace gu
