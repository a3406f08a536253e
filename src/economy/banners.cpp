/*
 * Loads the first client's banner when its component is set up, and hides second-client banners
 * when a request flag reads 1. The three hiders differ in the flag they poll each frame and share
 * one function that does the work.
 */
#include "economy/banners.h"

#include "platform/ads/second_banner.h"
#include "platform/scene/engine_view.h"
#include "platform/services/settings.h"
#include "state/inisial.h"

namespace gu {

void Banner_Ad::setUp() {
  engine().firstAds().initialise(engine().settings().string("ads_first_app_id"));
  RequestBanner();
}

void Banner_Ad::RequestBanner() {
  bannerView = engine().firstAds().createBannerView(
      engine().settings().string("ads_first_banner_unit"), AdSize::fullWidth(), AdPosition::Bottom);
  bannerView->load(AdRequest{});
}

void hideBannerOnRequest(Component& hider, int& request) {
  if (request != 1) return;
  // Lowered before the view is looked for, so a request is used up even when the object has no
  // banner view.
  request = 0;
  auto* banner = hider.object().component<SecondAdBanner>();
  if (SecondBannerView* view = banner ? banner->view() : nullptr) {
    view->pause();
    view->hide();
  }
}

void Banner_Hide::frame() {
  hideBannerOnRequest(*this, Inisial::video_disp);
}

void Banner_Hide02::frame() {
  hideBannerOnRequest(*this, Inisial::video02_disp);
}

void Banner_Hide3::frame() {
  // Logged before the call below, which resets the flag to 0.
  if (Inisial::video03_disp == 1) engine().log().write("広告削除");
  hideBannerOnRequest(*this, Inisial::video03_disp);
}

}  // namespace gu
