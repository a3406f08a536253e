// How the offline adverts look: banners as strips with their headline, full-screen adverts as
// a backdrop with the house advert's picture and words, the controls in the top-right corner.
#include <algorithm>
#include <cmath>

#include "platform/ads/offline_house.h"
#include "platform/services/strings.h"

namespace gu {

using offline::Banner;
using offline::Control;
using offline::Screen;
using offline::Slot;

namespace {

// The names the draw list carries (DrawItem::object), for tests and scripted taps.
const std::string kBannerName = "Ad_Banner";
const std::string kBackdropName = "Ad_Backdrop";
const std::string kBadgeName = "Ad_Badge";
const std::string kPictureName = "Ad_Picture";
const std::string kProgressName = "Ad_Progress";
const std::string kHeadlineName = "Ad_Headline";
const std::string kTaglineName = "Ad_Tagline";
const std::string kCountdownName = "Ad_Countdown";

constexpr Color kInk{0.169f, 0.133f, 0.2f, 1};        // #2b2233
constexpr Color kPaper{1.0f, 0.965f, 0.914f, 1};      // #fff6e9
constexpr Color kSunflower{1.0f, 0.784f, 0.271f, 1};  // #ffc845

const Vec2 kCanvasCentre{kCanvasWidth / 2, kCanvasHeight / 2};
const offline::Rect kBadgeRect{{112, 82}, {176, 64}};
// The skip pill's words sit in the part left of its fast-forward marks, so a longer word
// ("とばす") keeps clear of them.
constexpr float kSkipWordsShift = -12;
constexpr float kPictureSize = 560;
constexpr float kPictureY = 520;
constexpr float kBarY = 836;
constexpr float kBarWidth = 560;
constexpr float kBarHeight = 28;

// Stores the addresses of path and name, not copies, so both must outlive the use of the list;
// callers pass fields of the look or constants. An empty path draws nothing.
void image(DrawList& list, const std::string& path, Vec2 centre, Vec2 size,
           const std::string& name) {
  if (path.empty()) return;
  DrawItem d;
  d.kind = DrawItem::Kind::Image;
  d.image = &path;
  d.centre = centre;
  d.size = size;
  d.object = &name;
  list.items.push_back(d);
}

// Keeps the address of the words, as image() does, so a string made for one frame has to be put in
// the house's words first.
void text(DrawList& list, const std::string& words, Vec2 at, float size, Color color,
          const std::string& name, TextAlign align = TextAlign::Center, float width = 0) {
  if (words.empty()) return;
  DrawItem d;
  d.kind = DrawItem::Kind::Text;
  d.text = &words;
  d.centre = at;
  d.fontSize = size;
  d.size = {width, 0};
  d.tint = color;
  d.align = align;
  d.object = &name;
  list.items.push_back(d);
}

}  // namespace

// Clearing words ends the strings that the previous list points to, so only the latest list may be
// used. While this one fills, words must not move its strings, as earlier items already hold their
// addresses. The full-screen advert is appended after the banners and so covers them.
void OfflineAds::House::draw(DrawList& list) const {
  words.clear();
  for (auto& weak : banners) {
    auto b = weak.lock();
    if (b && b->slot.state == Slot::State::Ready && !b->hidden) drawBanner(list, *b);
  }
  if (!screens.empty()) drawScreen(list, screens.front());
}

void OfflineAds::House::drawBanner(DrawList& list, const Banner& b) const {
  if (look.houseAds.empty()) return;
  // Wrapped again here, because setLook may have brought a shorter list since the index was given:
  // index 2 with two adverts shows number 0.
  const HouseAd& ad = look.houseAds[size_t(b.slot.houseAd) % look.houseAds.size()];
  image(list, ad.banner, b.centre, b.size, kBannerName);
  // The strip's art leaves its left seventh for a picture and the middle for the words.
  float left = b.centre.x - b.size.x / 2 + b.size.x * 0.155f;
  // Places and type sizes scale with the strip. At 720 x 100 centred on x 360, left is 111.6, the
  // small line sits 26 above the centre at size 20 and the headline 10 below it at size 34.
  float h = b.size.y;
  text(list, words.emplace_back(look.advertWord), {left, b.centre.y - h * 0.26f}, h * 0.2f, kInk,
       kBannerName, TextAlign::Left);
  text(list, words.emplace_back(ad.headline), {left, b.centre.y + h * 0.1f}, h * 0.34f, kInk,
       kBannerName, TextAlign::Left);
}

void OfflineAds::House::drawScreen(DrawList& list, const Screen& s) const {
  image(list, look.backdrop, kCanvasCentre, {kCanvasWidth, kCanvasHeight}, kBackdropName);
  image(list, look.badge, kBadgeRect.centre, kBadgeRect.size, kBadgeName);
  text(list, words.emplace_back(look.advertWord), {kBadgeRect.centre.x, kBadgeRect.centre.y - 2},
       30, kInk, kBadgeName);

  bool video = s.kind == Screen::Kind::Video;
  if (!look.houseAds.empty()) {
    const HouseAd& ad = look.houseAds[size_t(s.houseAd) % look.houseAds.size()];
    // A video moves a little, so it reads as playing; an interstitial stands still.
    float bob = video && !s.ended ? 10 * std::sin(s.clock * 3.0f) : 0;
    image(list, ad.picture, {kCanvasCentre.x, kPictureY + bob}, {kPictureSize, kPictureSize},
          kPictureName);
    float below = video ? 930 : 900;
    text(list, words.emplace_back(ad.headline), {kCanvasCentre.x, below}, 54, kSunflower,
         kHeadlineName);
    text(list, words.emplace_back(ad.tagline), {kCanvasCentre.x, below + 78}, 34, kPaper,
         kTaglineName, TextAlign::Center, 600);
  }

  if (video) {
    // The floor of 0.001 avoids a division by zero for a video without length. The clamp keeps the
    // bar full after the end, as the clock runs on until the advert is closed.
    float done = std::clamp(s.clock / std::max(config.videoLength, 0.001f), 0.0f, 1.0f);
    image(list, look.barTrack, {kCanvasCentre.x, kBarY}, {kBarWidth, kBarHeight}, kProgressName);
    if (done > 0) {
      float w = kBarWidth * done;
      // Images are placed by their centre, so the centre moves with the width to keep the left end
      // fixed: at half time w is 280 and the centre lies 140 left of the middle.
      image(list, look.barFill, {kCanvasCentre.x - kBarWidth / 2 + w / 2, kBarY}, {w, kBarHeight},
            kProgressName);
    }
    // Rounds up: 1.2 seconds into a 5-second video it shows 4. The small subtraction absorbs float
    // error, so 3.00005 seconds left shows 3 and not 4.
    int left = int(std::ceil(std::max(0.0f, config.videoLength - s.clock) - 1e-4f));
    // Both choices are stored strings, so line refers to one of them and not to a temporary, and
    // its address can go into the list.
    const std::string& line =
        s.ended ? look.rewardEarned : words.emplace_back(withNumber(look.rewardIn, left));
    text(list, line, {kCanvasCentre.x, 1160}, 38, s.ended ? kSunflower : kPaper, kCountdownName);
  }

  Control shown = controlsShown();
  if (shown == Control::Close)
    image(list, look.closeButton, offline::kCloseRect.centre, offline::kCloseRect.size, kClose);
  if (shown == Control::Skip) {
    image(list, look.skipButton, offline::kSkipRect.centre, offline::kSkipRect.size, kSkip);
    text(list, words.emplace_back(look.skipWord),
         {offline::kSkipRect.centre.x + kSkipWordsShift, offline::kSkipRect.centre.y - 2}, 32, kInk,
         kSkip);
  }
}

}  // namespace gu
