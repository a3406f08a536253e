#include "stage/presentation.h"

#include <cmath>

#include "platform/render/text.h"
#include "platform/scene/engine_view.h"
#include "platform/scene/scene.h"
#include "platform/services/strings.h"
#include "stage/penalty.h"
#include "state/floors.h"
#include "state/inisial.h"
#include "state/input_lock.h"
#include "state/objects.h"
#include "state/player_settings.h"

namespace gu {

namespace {
const char* const kTimerParts[5] = {"timer_panel", "sec10", "sec01", "msec10", "msec100"};
constexpr float kWarnFrom = 5.0f;                 // seconds left when the warning starts
constexpr float kPulseLength = 0.3f;              // seconds of each pulse
constexpr float kPulseGrowth = 0.12f;             // how much larger a pulse starts
const Color kWarningTint{1.0f, 0.44f, 0.38f, 1};  // coral
constexpr float kCaptionLength = 2.0f;            // seconds the floor's goal shows
constexpr float kCaptionSlide = 0.25f;            // seconds it takes to slide in, and out
constexpr float kCaptionDrop = 60.0f;             // canvas pixels it slides
constexpr float kHandCycle = 1.6f;                // seconds of one drag the hand shows
constexpr Vec2 kFingertip{25, 62};       // from the hand's fingertip to its picture's centre
constexpr float kPopLength = 1.2f;       // seconds the cost of a wrong item shows
constexpr float kPopRise = 50.0f;        // canvas pixels it rises meanwhile
constexpr int kPenaltyBuzz = 60;         // milliseconds of vibration for a wrong item
constexpr float kCoinFlight = 0.5f;      // seconds each coin takes to reach the balance
constexpr float kCoinStagger = 0.1f;     // seconds between two coins' starts
constexpr float kCoinArc = 120.0f;       // canvas pixels each coin bows upwards on its way
const Vec2 kBalanceCoin{-75, 0};         // from the balance panel's centre to its coin
const Vec2 kWonCoin{-155, 0};            // from the coins won's centre to their coin
constexpr float kTumbleGravity = 14.0f;  // world units per second squared of the fall
constexpr float kTumbleHop = 1.0f;       // world units per second it first bounces up
constexpr float kTumbleDrift = 1.5f;     // world units per second it is knocked aside
constexpr float kTumbleSpin = 540.0f;    // degrees per second it spins
}  // namespace

void Time_Warning::lookups(Lookups& l) {
  for (const char* name : kTimerParts) l.object(name);
}

void Time_Warning::setUp() {
  for (int i = 0; i < 5; ++i) parts_[i] = find(kTimerParts[i]);
}

void Time_Warning::frame() {
  float left = Inisial::second;
  bool warning = !stageDecided() && left > 0 && left < kWarnFrom;
  if (warning) {
    int whole = int(std::ceil(left));
    if (whole != lastWhole_) {
      tick_sound.play();
      lastWhole_ = whole;
      sincePulse_ = 0;
    }
    if (Inisial::time_stop != 1) sincePulse_ += engine().frameTime();
  } else {
    lastWhole_ = -1;
  }
  // Under less motion the warning keeps its colour and tick but does not pulse.
  float pulse = engine().reducedMotion() ? 0.0f : std::max(0.0f, 1 - sincePulse_ / kPulseLength);
  look(warning, pulse);
}

void Time_Warning::look(bool warning, float pulse) {
  float s = warning ? 1 + kPulseGrowth * pulse : 1;
  for (GameObject* part : parts_) {
    if (!part) continue;
    if (Sprite* sp = part->sprite()) {
      Color c = warning ? kWarningTint : Color{1, 1, 1, 1};
      c.a = sp->tint.a;
      sp->tint = c;
    }
    part->pose().scale = {s, s};
  }
}

void Floor_Caption::lookups(Lookups& l) {
  l.object("floor_caption");
  if (!object().scene().engine()) return;
  for (int stage = 1; stage <= floorCount(); ++stage) {
    std::string key = "floor_goal_" + floorDigits(stage);
    if (!engine().strings().has(key)) l.fail("no text \"" + key + "\" for the floor's goal");
  }
}

void Floor_Caption::setUp() {
  strip_ = find("floor_caption");
  int s = Inisial::stage;
  if (!strip_ || !isFloor(s)) return hide(strip_);
  std::string key = "floor_goal_" + floorDigits(s);
  for (GameObject* child : strip_->children())
    if (Text* t = child->text()) t->key = key;
}

void Floor_Caption::frame() {
  if (!strip_ || !strip_->shown()) return;
  second += engine().frameTime();
  if (second >= kCaptionLength || stageDecided()) return strip_->hide();
  float in = std::min(1.0f, second / kCaptionSlide);
  float out = std::min(1.0f, (kCaptionLength - second) / kCaptionSlide);
  float shown = engine().reducedMotion() ? 1.0f : std::min(in, out);  // a cut, not a slide
  strip_->pose().offset = {0, -kCaptionDrop * (1 - shown)};
  strip_->pose().alpha = shown;
  for (GameObject* child : strip_->children()) child->pose().alpha = shown;
}

void Tutorial_Hand::fields(Fields& f) {
  f("good", good);
  f("bba", bba);
  f("slot", slot_);
}

void Tutorial_Hand::setUp() {
  // Only until the first floor is first cleared.
  if (Inisial::end_stage > 1) object().hide();
  // From the slot's place, not from the image under a finger that is dragging it already.
  if (slot_) slotHome_ = slot_->position();
}

void Tutorial_Hand::frame() {
  second += engine().frameTime();
  bool bought = Inisial::item_num > 0;
  if (bought && slot_ && !slot_->shown()) used_ = true;
  if (used_ || stageDecided() || !good || !bba) return object().hide();
  Vec2 at;
  float flip = 1;
  if (!bought) {
    if (!good->shownInHierarchy()) return;
    Vec3 g = good->position();
    at = engine().worldToScreen({g.x, g.y});
    if (!engine().reducedMotion()) at.y += 20 * std::sin(second * 6);  // taps on it
    flip = -1;  // from above, turned over: its price tag below stays in sight
  } else {
    if (Inisial::popup_lock == 1 || !slot_) return object().setPosition({-500, -500, 0});
    float f = std::fmod(second, kHandCycle) / kHandCycle;
    Vec3 from = slotHome_;
    Vec3 b = bba->position();
    Vec2 to = engine().worldToScreen({b.x, b.y});
    at = {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f};
  }
  // The fingertip sits at the picture's top left (bottom right when it is turned to point down).
  object().setRotation({0, 0, flip < 0 ? 180.0f : 0.0f});
  object().setPosition({at.x + flip * kFingertip.x, at.y + flip * kFingertip.y, 0});
}

void Penalty_Pop::setUp() {
  pop_ = find("penalty_pop");
  if (pop_) home_ = pop_->localPosition();
  hide(pop_);
  seen_ = penalty::count();
}

void Penalty_Pop::frame() {
  if (penalty::count() != seen_) {
    seen_ = penalty::count();
    second = 0;
    error_sound.play();
    player_settings::vibrate(engine(), kPenaltyBuzz);
    show(pop_);
    std::string words =
        withNumber(engine().strings().get("penalty_pop"), int(std::lround(penalty::lastSeconds())));
    if (pop_)
      for (GameObject* child : pop_->children())
        if (Text* t = child->text()) t->setLiteral(words);
  }
  if (second < 0 || !pop_) return;
  second += engine().frameTime();
  float f = second / kPopLength;
  if (f >= 1) {
    second = -1;
    return pop_->hide();
  }
  // Moved, not posed: its words are a child, which a pose would leave behind.
  pop_->setLocalPosition({home_.x, home_.y - kPopRise * std::sqrt(f), home_.z});
  pop_->pose().alpha = std::min(1.0f, 4 * (1 - f));
  for (GameObject* child : pop_->children()) child->pose().alpha = pop_->pose().alpha;
}

void Coin_Flight::lookups(Lookups& l) {
  for (const char* name : {"get_coin", "coin_panel", "coin_flight"}) l.object(name);
}

// When the scene starts: the clear hides the coins won at its set-up.
void Coin_Flight::sceneStart() {
  from_ = find("get_coin");
  to_ = find("coin_panel");
  if (GameObject* flight = find("coin_flight")) coins_ = flight->children();
  for (GameObject* coin : coins_) coin->hide();
  money_ = Inisial::all_money;
}

void Coin_Flight::frame() {
  // The same payout the balance counts up: coins won at the clear.
  if (Inisial::game_goal == 1 && Inisial::all_money > money_) second = 0;
  money_ = Inisial::all_money;
  if (second < 0 || !from_ || !to_) return;
  second += engine().frameTime();
  Vec3 won = from_->position();
  Vec2 a{won.x + kWonCoin.x, won.y + kWonCoin.y};
  Vec3 b = to_->position();
  Vec2 end{b.x + kBalanceCoin.x, b.y + kBalanceCoin.y};
  for (size_t i = 0; i < coins_.size(); ++i) {
    float f = (second - kCoinStagger * float(i)) / kCoinFlight;
    coins_[i]->setShown(f >= 0 && f < 1);
    if (f < 0 || f >= 1) continue;
    float ease = f * f * (3 - 2 * f);
    float x = a.x + (end.x - a.x) * ease;
    float y = a.y + (end.y - a.y) * ease - kCoinArc * 4 * f * (1 - f);
    coins_[i]->setPosition({x, y, 0});
    float s = 1 - 0.35f * f;
    coins_[i]->setLocalScale({s, s, 1});
  }
  if (second > kCoinFlight + kCoinStagger * float(coins_.size())) second = -1;
}

void Goal_Tumble::fields(Fields& f) {
  f("gone", gone);
  f("stand_in", stand_in);
  f("fall_sound", fall_sound);
}

void Goal_Tumble::setUp() {
  hide(stand_in);
}

void Goal_Tumble::frame() {
  if (!gone || !stand_in) return;
  if (second < 0) {
    if (Inisial::game_goal != 1 || gone->shownInHierarchy()) {
      // Where it was last seen, as big as it was.
      from_ = gone->position();
      scale_ = gone->worldScale().x;
      return;
    }
    second = 0;
    fall_sound.play();
    stand_in->show();
  }
  second += engine().frameTime();
  float t = second;
  float y = from_.y + kTumbleHop * t - 0.5f * kTumbleGravity * t * t;
  float drift = from_.x > 0 ? -kTumbleDrift : kTumbleDrift;  // towards the middle
  stand_in->setPosition({from_.x + drift * t, y, from_.z});
  float s = scale_ * std::max(0.4f, 1 - 0.4f * t);
  stand_in->setLocalScale({s, s, 1});
  stand_in->setRotation({0, 0, -kTumbleSpin * t});
}

void TimesUp_Beat::fields(Fields& f) {
  f("stamp", stamp);
}

void TimesUp_Beat::setUp() {
  // Only a countdown that ran out: stage 13's third wrong answer comes here with time left.
  if (Inisial::second > 0) hide(stamp);
}

}  // namespace gu
