/*
 * Pays coins for a video of the second client and reports the result in the coin popup. Set-up
 * builds the video from the two settings read at scene start, so sceneStart has to run first. A
 * press shows the video if it is loaded, otherwise the popup opens with the error picture; the
 * closing event credits the coins and opens the same popup.
 */
#include "economy/money_get.h"

#include "platform/scene/engine_view.h"
#include "platform/services/settings.h"
#include "state/coins.h"
#include "state/inisial.h"
#include "state/input_lock.h"
#include "state/objects.h"

namespace gu {

void MoneyGet_Open::fields(Fields& f) {
  f("money_popup", money_popup);
  f("get_sound", get_sound);
  f("img_money_text", img_money_text);
  f("money_get", money_get);
  f("error_text", error_text);
}

void MoneyGet_Open::handlers(Handlers& h) {
  h("Open_MoneyPopup", &MoneyGet_Open::Open_MoneyPopup);
  h("Load", &MoneyGet_Open::Load);
  h("Show", &MoneyGet_Open::Show);
}

void MoneyGet_Open::sceneStart() {
  spotId = engine().settings().string("ads_second_coin_spot");
  apiKey = engine().settings().string("ads_second_coin_key");
}

void MoneyGet_Open::setUp() {
  m_InterstitialVideoAd = engine().secondAds().createInterstitialVideo(spotId, apiKey);
  // Of the video's events only its closing matters to the game.
  closed_ = m_InterstitialVideoAd->closed.subscribe([this] { OnVideoClosed(); });
  m_InterstitialVideoAd->load();
}

void MoneyGet_Open::destroyed() {
  // The subscription calls back into this component, so it ends before the video is released.
  closed_.reset();
  if (m_InterstitialVideoAd) m_InterstitialVideoAd->release();
}

void MoneyGet_Open::Open_MoneyPopup() {
  if (Inisial::popup_lock == 1) {
    Inisial::coin_error = 1;  // the hint component shows the refusal
    return;
  }
  // Raised before the video is tried, so the request stands even when the press ends in the error
  // popup.
  Inisial::get_coin = 1;
  if (m_InterstitialVideoAd && m_InterstitialVideoAd->isLoaded()) {
    m_InterstitialVideoAd->show();
    get_disp = 1;
    return;
  }
  if (img_money_text) img_money_text->setSprite(error_text);
  openBlockingPopup(money_popup);
}

// A video started through Show ends here too and pays the same, though Show leaves get_coin alone.
void MoneyGet_Open::OnVideoClosed() {
  // Saved by the next save point, not here.
  Inisial::all_money = creditCoins(Inisial::all_money, kCoinVideoReward);
  if (img_money_text) img_money_text->setSprite(money_get);
  openBlockingPopup(money_popup);
  get_disp = 0;
}

void MoneyGet_Open::Load() {
  if (m_InterstitialVideoAd) m_InterstitialVideoAd->load();
}

void MoneyGet_Open::Show() {
  if (m_InterstitialVideoAd && m_InterstitialVideoAd->isLoaded()) m_InterstitialVideoAd->show();
}

void MoneyGet_Close::ClosePopup() {
  // Looked up at the press, while the popup is on screen, because it starts hidden.
  money_popup = find("CoinGet_Popup");
  hide(money_popup);
  Inisial::close_delay = 1;
}

}  // namespace gu
