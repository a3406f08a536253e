#include "stage/presentation.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/text.h"
#include "state/floors.h"
#include "state/inisial.h"
#include "state/input_lock.h"
#include "state/objects.h"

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
constexpr Vec2 kFingertip{25, 62};  // from the hand's fingertip to its picture's centre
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
  if (!bought) {
    if (!good->shownInHierarchy()) return;
    Vec3 g = good->position();
    at = engine().worldToScreen({g.x, g.y});
    if (!engine().reducedMotion()) at.y += 20 * std::sin(second * 6);  // taps on it
  } else {
    if (Inisial::popup_lock == 1 || !slot_) return object().setPosition({-500, -500, 0});
    float f = std::fmod(second, kHandCycle) / kHandCycle;
    Vec3 from = slotHome_;
    Vec3 b = bba->position();
    Vec2 to = engine().worldToScreen({b.x, b.y});
    at = {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f};
  }
  // The fingertip sits at the picture's top left.
  object().setPosition({at.x + kFingertip.x, at.y + kFingertip.y, 0});
}

void TimesUp_Beat::fields(Fields& f) {
  f("stamp", stamp);
}

void TimesUp_Beat::setUp() {
  // Only a countdown that ran out: stage 13's third wrong answer comes here with time left.
  if (Inisial::second > 0) hide(stamp);
}

}  // namespace gu
