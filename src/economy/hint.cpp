/*
 * Runs the rewarded video for both hints and coins. A button press or a raised get_coin records
 * the kind and shows the video if one is loaded, else an error popup. The reward event only sets a
 * flag, hint_disp or get_disp; later frames count the delay, then open the hint or credit the
 * coins. Both waits share the timer `second`, which goes back to 0 when one completes.
 */
#include "economy/hint.h"

#include "economy/money_get.h"
#include "platform/scene/engine_view.h"
#include "platform/services/settings.h"
#include "state/coins.h"
#include "state/floors.h"
#include "state/inisial.h"
#include "state/input_lock.h"
#include "state/objects.h"

namespace gu {

void Hint_Open::fields(Fields& f) {
  f("stages", stages);
  f("error_text", error_text);
  f("get_sound", get_sound);
  f("money_get", money_get);
  f("money_error", money_error);
  f("money_error02", money_error02);
}

void Hint_Open::setUp() {
  // Found while still shown (a lookup sees only shown objects), then hidden.
  hint_popup = find("Hint_Popup");
  hide(hint_popup);
  hint_text = find("Hint_Text");
  img_hint_text = imageOf(hint_text);
  hide(hint_text);
  money_popup = find("CoinGet_Popup");
  img_money_text = imageOf(money_popup);
  hide(money_popup);

  rewardVideo = &engine().firstAds().rewardedVideo();
  // The handler captures this component, and the subscription is kept in a member beside it.
  rewarded_ =
      rewardVideo->rewarded.subscribe([this](const Reward& r) { HandleRewardVideoRewarded(r); });
  // A failed load and a closed video change nothing: the button finds no video next time.
  failed_ = rewardVideo->failedToLoad.subscribe([](const std::string&) {});
  closed_ = rewardVideo->closed.subscribe([] {});
  RequestRewardVideo();
}

void Hint_Open::RequestRewardVideo() {
  rewardVideo = &engine().firstAds().rewardedVideo();
  rewardVideo->load(AdRequest{}, engine().settings().string("ads_first_rewarded_unit"));
}

void Hint_Open::Open_HintPopup() {
  if (Inisial::popup_lock == 1) return;
  // Set before the video is shown, since the reward handler reads it to choose between hint and
  // coins.
  get_kind = kHint;
  if (rewardVideo && rewardVideo->isLoaded()) {
    rewardVideo->show();
    return;
  }
  if (img_hint_text) img_hint_text->setSprite(error_text);
  show(hint_popup);
  openBlockingPopup(hint_text);
  hint_disp = 0;
}

// Any kind other than kCoins earns a hint. The kind is then cleared and the next video requested
// at once, so it can load before the next press.
void Hint_Open::HandleRewardVideoRewarded(const Reward&) {
  if (get_kind == kCoins)
    get_disp = 1;
  else
    hint_disp = 1;
  get_kind = kNone;
  RequestRewardVideo();
}

// The refusal comes last: it shares its popup and picture with the coin answers, so its picture is
// the one left if both happen in one frame.
void Hint_Open::frame() {
  float dt = engine().frameTime();
  showEarnedHint(dt);
  answerCoinRequest();
  payEarnedCoins(dt);
  showRefusal();
}

void Hint_Open::showEarnedHint(float dt) {
  if (hint_disp != 1) return;
  second += dt;
  // With frames of 1/60 s the wait is about 30 frames.
  if (second < kRewardDisplayDelay) return;
  int s = Inisial::stage;
  // Floors count from 1 and the list from 0, so stage 3 takes stages[2]. Outside the list the
  // popup still opens, with the picture it already had.
  if (isFloor(s) && size_t(s) <= stages.size() && img_hint_text)
    img_hint_text->setSprite(stages[size_t(s - 1)]);
  show(hint_popup);
  openBlockingPopup(hint_text);
  second = 0;
  hint_disp = 0;
}

void Hint_Open::answerCoinRequest() {
  if (Inisial::get_coin != 1) return;
  // Lowered at once, so one request gives one answer.
  Inisial::get_coin = 0;
  get_kind = kCoins;
  if (rewardVideo && rewardVideo->isLoaded()) {
    rewardVideo->show();
    return;
  }
  if (img_money_text) img_money_text->setSprite(money_error);
  openBlockingPopup(money_popup);
  get_disp = 0;
  // Asks for a video again, so a later request can find one loaded.
  RequestRewardVideo();
}

void Hint_Open::payEarnedCoins(float dt) {
  if (get_disp != 1) return;
  second += dt;
  if (second < kRewardDisplayDelay) return;
  get_sound.play();
  Inisial::all_money = creditCoins(Inisial::all_money, kCoinVideoReward);
  // The new balance goes to the store in the same frame as it is credited.
  engine().store().set(saved::kMoney, Inisial::all_money);
  if (img_money_text) img_money_text->setSprite(money_get);
  openBlockingPopup(money_popup);
  get_disp = 0;
  second = 0;
}

void Hint_Open::showRefusal() {
  if (Inisial::coin_error != 1) return;
  if (img_money_text) img_money_text->setSprite(money_error02);
  openBlockingPopup(money_popup);
  Inisial::coin_error = 0;
}

void Hint_Close::ClosePopup() {
  hint_popup = find("Hint_Popup");
  hide(hint_popup);
  hint_text = find("Hint_Text");
  hide(hint_text);
  Inisial::close_delay = 1;
}

void Hint_Open::lookups(Lookups& l) {
  for (const char* name : {"Hint_Popup", "Hint_Text", "CoinGet_Popup"}) l.object(name);
  // Checked here because showEarnedHint picks the picture by floor number, and a list of another
  // length would leave floors without one or pictures unused.
  if (stages.size() != size_t(floorCount()))
    l.fail("\"stages\" lists " + std::to_string(stages.size()) + " hint pictures for " +
           std::to_string(floorCount()) + " floors");
}

void Hint_Close::lookups(Lookups& l) {
  l.object("Hint_Popup");
  l.object("Hint_Text");
}

}  // namespace gu
