// Every text of every scene, in English and in Japanese, against what is drawn beneath it: the
// pictures under its letters are rasterised as the desktop draws them (SDL_image) and laid over
// the scene's backdrop in drawing order, the letters come from the game's font (SDL_ttf), and
// the contrast of the text's colour with the picture under each letter pixel is measured. 90 %
// of a text's letter pixels must reach 4.5:1, or 3:1 for large text (36 canvas pixels and more
// in the game's extra-bold font: 14 pt bold on a phone 360 points wide); and no text is smaller
// than 28 canvas pixels. A text inside a hidden popup is seen with the popup open: a picture
// counts when every hidden object above it is also above the text, or shows with it.
// The run prints each text's figures ("contrast: ...") for the record.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <tuple>

#include "text_measure.h"

namespace gu::desktop {
namespace {

constexpr float kBodyContrast = 4.5f;
constexpr float kHeadlineContrast = 3.0f;
constexpr float kHeadlineSize = 36;  // canvas pixels
constexpr float kSmallestText = 28;  // canvas pixels
constexpr float kShareThatMustPass = 0.9f;

struct Rgb {
  float r = 0, g = 0, b = 0;
};

float linear(float c) {
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float luminance(Rgb c) {
  return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}
float contrast(Rgb a, Rgb b) {
  float la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
std::string hex(Rgb c) {
  char s[8];
  std::snprintf(s, sizeof s, "#%02x%02x%02x", int(std::lround(c.r * 255)),
                int(std::lround(c.g * 255)), int(std::lround(c.b * 255)));
  return s;
}

// SVG pictures rasterised at the size they are drawn, kept for the whole run.
class Rasters {
 public:
  ~Rasters() {
    for (auto& [key, s] : cache_) SDL_FreeSurface(s);
  }
  SDL_Surface* get(const std::string& path, int w, int h) {
    auto key = std::make_tuple(path, w, h);
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    SDL_Surface* out = nullptr;
    if (SDL_RWops* in = SDL_RWFromFile((kAssets + "/" + path).c_str(), "rb")) {
      if (SDL_Surface* s = IMG_LoadSizedSVG_RW(in, w, h)) {
        out = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
      }
      SDL_RWclose(in);
    }
    return cache_[key] = out;
  }

 private:
  std::map<std::tuple<std::string, int, int>, SDL_Surface*> cache_;
};

// Hidden objects that the game shows together, though neither is inside the other: the hint's
// picture and words open over the hint popup.
const std::pair<const char*, const char*> kShownTogether[] = {{"Hint_Text", "Hint_Popup"}};

bool above(const GameObject* a, const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent()) {
    if (p == a) return true;
    for (auto [shown, with] : kShownTogether)
      if (p->name() == shown && a->name() == with) return true;
  }
  return false;
}

// Whether `o` shows whenever `text` does.
bool showsWith(const GameObject& o, const GameObject& text) {
  for (const GameObject* a = &o; a; a = a->parent())
    if (!a->shown() && !above(a, text)) return false;
  return true;
}

// Drawing order: the world first, then the canvas; by sorting order, then scene order (an
// object's picture before its own text).
bool drawnBefore(const GameObject& picture, const GameObject& text) {
  if (picture.isUi() != text.isUi()) return !picture.isUi();
  int order = picture.sprite()->order, textOrder = text.text()->order;
  if (order != textOrder) return order < textOrder;
  return picture.sceneIndex() <= text.sceneIndex();
}

// The colours drawn in a canvas rectangle beneath one text.
class Beneath {
 public:
  Beneath(Box area, Rgb backdrop)
      : x0_(int(std::floor(area.left))),
        y0_(int(std::floor(area.top))),
        w_(std::max(1, int(std::ceil(area.right)) - x0_)),
        h_(std::max(1, int(std::ceil(area.bottom)) - y0_)),
        pixels_(size_t(w_ * h_), backdrop) {}

  void lay(SDL_Surface* raster, const Box& at, const Color& tint) {
    if (!raster) return;
    for (int y = std::max(y0_, int(at.top)); y < std::min(y0_ + h_, int(at.bottom)); ++y) {
      for (int x = std::max(x0_, int(at.left)); x < std::min(x0_ + w_, int(at.right)); ++x) {
        int sx = int((float(x) + 0.5f - at.left) / at.width() * float(raster->w));
        int sy = int((float(y) + 0.5f - at.top) / at.height() * float(raster->h));
        if (sx < 0 || sy < 0 || sx >= raster->w || sy >= raster->h) continue;
        const Uint8* p = static_cast<const Uint8*>(raster->pixels) + sy * raster->pitch + sx * 4;
        float a = float(p[3]) / 255 * tint.a;
        Rgb& under = pixels_[size_t((y - y0_) * w_ + (x - x0_))];
        under.r = under.r * (1 - a) + float(p[0]) / 255 * tint.r * a;
        under.g = under.g * (1 - a) + float(p[1]) / 255 * tint.g * a;
        under.b = under.b * (1 - a) + float(p[2]) / 255 * tint.b * a;
      }
    }
  }
  std::optional<Rgb> at(int x, int y) const {
    if (x < x0_ || y < y0_ || x >= x0_ + w_ || y >= y0_ + h_) return std::nullopt;
    return pixels_[size_t((y - y0_) * w_ + (x - x0_))];
  }

 private:
  int x0_, y0_, w_, h_;
  std::vector<Rgb> pixels_;
};

struct Reading {
  float ratio = 0;  // reached by kShareThatMustPass of the letter pixels
  Rgb background;   // beneath the letter pixel with that ratio
};

// The contrast a text reaches over what lies beneath its letters; nullopt when no letter pixel
// lands on the canvas.
std::optional<Reading> read(Session& h, Measure& m, Fonts& fonts, Rasters& rasters,
                            const GameObject& text, const std::string& words,
                            const std::string& language) {
  Box box = m.words(text, words, language).first;
  Box canvas{0, 0, kCanvasWidth, kCanvasHeight};
  Box area{std::max(box.left, canvas.left), std::max(box.top, canvas.top),
           std::min(box.right, canvas.right), std::min(box.bottom, canvas.bottom)};
  if (area.width() <= 0 || area.height() <= 0) return std::nullopt;
  GameObject* camera = h.engine().mainCamera();
  Color backdrop = camera && camera->camera() ? camera->camera()->backdrop : kDefaultBackdrop;
  Beneath beneath(area, {backdrop.r, backdrop.g, backdrop.b});
  std::vector<const GameObject*> pictures;
  for (auto& op : h.engine().scene()->objects()) {
    const GameObject& o = *op;
    if (!o.sprite() || o.sprite()->image().empty() || !showsWith(o, text)) continue;
    if (drawnBefore(o, text)) pictures.push_back(&o);
  }
  std::stable_sort(pictures.begin(), pictures.end(), [](const GameObject* a, const GameObject* b) {
    if (a->isUi() != b->isUi()) return !a->isUi();
    return a->sprite()->order < b->sprite()->order;
  });
  for (const GameObject* o : pictures) {
    auto at = m.picture(*o);
    if (!at || at->right <= area.left || at->left >= area.right || at->bottom <= area.top ||
        at->top >= area.bottom || at->width() > 4096 || at->height() > 4096)
      continue;
    int w = std::max(1, int(std::lround(at->width()))),
        hgt = std::max(1, int(std::lround(at->height())));
    beneath.lay(rasters.get(o->sprite()->image().path, w, hgt), *at, o->sprite()->tint);
  }
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> letters(
      fonts.render(words, m.pixels(text, language), m.wrapPixels(text, language)), SDL_FreeSurface);
  if (!letters) return std::nullopt;
  SDL_Surface* mask = SDL_ConvertSurfaceFormat(letters.get(), SDL_PIXELFORMAT_RGBA32, 0);
  Color c = text.text()->color;
  Rgb ink{c.r, c.g, c.b};
  std::vector<std::pair<float, Rgb>> found;
  for (int y = 0; y < mask->h; ++y)
    for (int x = 0; x < mask->w; ++x) {
      const Uint8* p = static_cast<const Uint8*>(mask->pixels) + y * mask->pitch + x * 4;
      if (p[3] < 128) continue;
      if (auto under = beneath.at(int(box.left) + x, int(box.top) + y))
        found.push_back({contrast(ink, *under), *under});
    }
  SDL_FreeSurface(mask);
  if (found.empty()) return std::nullopt;
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  const auto& pick = found[size_t(float(found.size()) * (1 - kShareThatMustPass))];
  return Reading{pick.first, pick.second};
}

TEST(Readable, EveryTextOfEveryScreenStandsOutAndIsLargeEnoughInBothLanguages) {
  Fonts fonts;
  ASSERT_NE(fonts.at(32), nullptr) << GOINGUP_FONT << ": " << TTF_GetError();
  Rasters rasters;
  std::vector<std::string> faults;
  int read_ = 0;
  forEveryText(fonts, [&](Session& h, Measure& m, const std::string& name, const GameObject& o,
                          const std::string& tongue, const std::vector<std::string>& texts) {
    float size = m.canvasSize(o, tongue);
    std::string where = name + ": " + o.name() + " [" + tongue + "]";
    if (!texts.empty() && size < kSmallestText - 0.01f)
      faults.push_back(where + " is " + std::to_string(size) + " px, under " +
                       std::to_string(int(kSmallestText)));
    float needed = size >= kHeadlineSize ? kHeadlineContrast : kBodyContrast;
    for (const std::string& s : texts) {
      if (s.empty()) continue;
      auto r = read(h, m, fonts, rasters, o, s, tongue);
      if (!r) continue;
      ++read_;
      Color c = o.text()->color;
      char line[160];
      std::snprintf(line, sizeof line, "%.2f (needs %.1f) %s on %s, %.0f px", r->ratio, needed,
                    hex({c.r, c.g, c.b}).c_str(), hex(r->background).c_str(), size);
      std::fprintf(stderr, "contrast: %s \"%s\" %s\n", where.c_str(), s.c_str(), line);
      if (r->ratio < needed) faults.push_back(where + " \"" + s + "\" " + line);
    }
  });
  std::string all;
  for (const std::string& f : faults) all += "\n  " + f;
  EXPECT_TRUE(faults.empty()) << faults.size() << " texts are hard to read:" << all;
  EXPECT_GT(read_, 200);
}

}  // namespace
}  // namespace gu::desktop
