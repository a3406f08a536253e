#pragma once
// Where the game's texts and pictures land on the canvas, measured with the game's own font
// (SDL_ttf, as the desktop draws it): shared by the text-fit and contrast tests.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "economy/picture_words.h"
#include "game.h"
#include "menus/language.h"
#include "platform/render/sprite.h"
#include "platform/render/text.h"
#include "session/session.h"
#include "state/inisial.h"

namespace gu::desktop {

inline const std::string kAssets = std::string(GOINGUP_SOURCE_DIR) + "/assets";
// Half a pixel of rounding either way is not an overflow.
inline constexpr float kSlack = 0.5f;
// A text on a picture keeps off its side outlines (about 6 px in our art). Upwards and downwards
// its line box (which has the font's leading) may reach the picture's edges.
inline constexpr float kOutline = 6;

struct Box {
  float left = 0, top = 0, right = 0, bottom = 0;
  float width() const { return right - left; }
  float height() const { return bottom - top; }
  bool contains(Vec2 p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
};

class Fonts {
 public:
  Fonts() {
    if (TTF_Init() == 0) ok_ = true;
  }
  ~Fonts() {
    for (auto& [size, f] : fonts_) TTF_CloseFont(f);
    if (ok_) TTF_Quit();
  }
  TTF_Font* at(int size) {
    auto it = fonts_.find(size);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(GOINGUP_FONT, size);
    if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    return fonts_[size] = f;
  }
  // The size of the text as the desktop renders it (TextCache): wrapped at `wrap` pixels, or
  // only at line breaks when 0.
  Vec2 measure(const std::string& text, int size, int wrap) {
    SDL_Surface* s = render(text, size, wrap);
    if (!s) return {};
    Vec2 out{float(s->w), float(s->h)};
    SDL_FreeSurface(s);
    return out;
  }
  // The text in white on nothing, as TextCache renders it (the caller frees it).
  SDL_Surface* render(const std::string& text, int size, int wrap) {
    TTF_Font* f = at(size);
    if (!f) return nullptr;
    return TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), {255, 255, 255, 255},
                                          Uint32(std::max(0, wrap)));
  }

 private:
  bool ok_ = false;
  std::map<int, TTF_Font*> fonts_;
};

class Measure {
 public:
  Measure(Session& h, Fonts& fonts) : h_(h), fonts_(fonts) {
    Vec2 o = h.engine().worldToScreen({0, 0}), one = h.engine().worldToScreen({1, 0});
    ppu_ = one.x - o.x;
  }

  Vec2 anchor(const GameObject& o) const {
    Vec3 p = o.position();
    return o.isUi() ? Vec2{p.x, p.y} : h_.engine().worldToScreen({p.x, p.y});
  }
  float unit(const GameObject& o) const { return o.isUi() ? 1.0f : ppu_ / 128.0f; }

  // Where a picture is drawn, in canvas pixels; empty for an object without one.
  std::optional<Box> picture(const GameObject& o) const {
    const Sprite* s = o.sprite();
    if (!s || s->image().empty()) return std::nullopt;
    Vec2 natural = s->fixedSize ? s->size : h_.engine().images().size(s->image().path);
    float perPixel = s->fixedSize && !o.isUi() ? ppu_ : o.isUi() ? 1.0f : ppu_ / 128.0f;
    Vec2 scale = o.worldScale();
    float w = natural.x * perPixel * std::fabs(scale.x),
          h = natural.y * perPixel * std::fabs(scale.y);
    Vec2 c = anchor(o);
    return Box{c.x - w / 2, c.y - h / 2, c.x + w / 2, c.y + h / 2};
  }

  // The picture a text sits on: its own, else the one drawn right beneath it at its anchor
  // among its parent's family, else its grandparent's, and so on up to the canvas.
  std::optional<Box> seat(const GameObject& text) const {
    if (auto own = picture(text)) return own;
    Vec2 at = anchor(text);
    for (const GameObject* family = text.parent(); family; family = family->parent()) {
      const GameObject* top = nullptr;
      visit(*family, [&](const GameObject& o) {
        if (&o == &text || o.isUi() != text.isUi() || !o.sprite()) return;
        int order = o.sprite()->order;
        if (order > text.text()->order) return;
        auto box = picture(o);
        if (!box || !box->contains(at)) return;
        if (!top || order > top->sprite()->order ||
            (order == top->sprite()->order && o.sceneIndex() > top->sceneIndex()))
          top = &o;
      });
      if (top) return picture(*top);
    }
    return std::nullopt;
  }

  // Whether the wrapper breaks the text where it has no line break of its own.
  bool wrapsByItself(const GameObject& o, const std::string& s, const std::string& language) {
    const Text& t = *o.text();
    if (!(t.width > 0)) return false;
    int px = int(std::lround(t.sizeIn(language) * std::fabs(o.worldScale().y) * unit(o)));
    int wrap = int(std::max(1L, std::lround(t.width / t.sizeIn(language) * px)));
    return fonts_.measure(s, px, wrap).y > fonts_.measure(s, px, 0).y + kSlack;
  }

  // The text's font size on the canvas, and as the desktop renders it (whole pixels).
  float canvasSize(const GameObject& o, const std::string& language) const {
    return o.text()->sizeIn(language) * std::fabs(o.worldScale().y) * unit(o);
  }
  int pixels(const GameObject& o, const std::string& language) const {
    return int(std::lround(canvasSize(o, language)));
  }
  // The wrap width the desktop renders it with (0: none).
  int wrapPixels(const GameObject& o, const std::string& language) const {
    const Text& t = *o.text();
    if (!(t.width > 0)) return 0;
    return int(std::max(1L, std::lround(t.width / t.sizeIn(language) * pixels(o, language))));
  }

  // Where the text's pixels land (as draw.cpp places them) and its wrap width (0: none).
  std::pair<Box, float> words(const GameObject& o, const std::string& s,
                              const std::string& language) {
    const Text& t = *o.text();
    float k = std::fabs(o.worldScale().y) * unit(o);
    int px = int(std::lround(t.sizeIn(language) * k));
    float boxW = t.width * k;
    // As TextCache wraps: the box in font sizes, times the pixel size rendered.
    float wrapEm = t.width > 0 ? t.width / t.sizeIn(language) : 0;
    Vec2 size = fonts_.measure(s, px, wrapEm > 0 ? int(std::max(1L, std::lround(wrapEm * px))) : 0);
    Vec2 a = anchor(o);
    float edge = boxW > 0 ? a.x - boxW / 2 : a.x;
    float left = t.align == TextAlign::Left    ? edge
                 : t.align == TextAlign::Right ? (boxW > 0 ? edge + boxW : a.x) - size.x
                                               : a.x - size.x / 2;
    return {Box{left, a.y - size.y / 2, left + size.x, a.y + size.y / 2}, boxW};
  }

 private:
  template <class F>
  static void visit(const GameObject& o, F&& f) {
    f(o);
    for (const GameObject* c : o.children()) visit(*c, f);
  }
  Session& h_;
  Fonts& fonts_;
  float ppu_ = 128;
};

// The keys a label can show: its own, or every text its picture can name.
inline std::vector<std::string> keysOf(const GameObject& o, const Strings& strings) {
  if (const auto* words = o.component<Picture_Words>()) {
    std::vector<std::string> out;
    for (auto& [key, text] : strings.table(kEnglish))
      if (key.rfind(words->prefix, 0) == 0) out.push_back(key);
    return out;
  }
  return {o.text()->key};
}

inline std::string describe(const Box& b) {
  std::ostringstream s;
  s << std::lround(b.width()) << " x " << std::lround(b.height()) << " at (" << std::lround(b.left)
    << ", " << std::lround(b.top) << ")";
  return s.str();
}

// Every text object of every scene, in English and in Japanese, with every text it can show:
// `visit(session, measure, scene, object, language, texts)`.
template <class Visit>
void forEveryText(Fonts& fonts, Visit&& visit) {
  for (const std::string& name : game::sceneNames(AssetRoot(kAssets))) {
    Session h({kAssets, ""});
    Inisial::stage = Inisial::end_stage = 1;
    h.scene(name);
    Measure m(h, fonts);
    for (Language language : {kEnglish, kJapanese}) {
      h.engine().setLanguage(size_t(language));
      const Strings& strings = h.engine().strings();
      for (auto& op : h.engine().scene()->objects()) {
        const GameObject& o = *op;
        if (!o.text()) continue;
        std::vector<std::string> texts;
        if (!o.text()->literal.empty())
          texts.push_back(o.text()->literal);
        else if (!o.text()->key.empty() || o.component<Picture_Words>())
          for (const std::string& key : keysOf(o, strings)) texts.push_back(strings.get(key));
        visit(h, m, name, o, std::string(kLanguageTables[language]), texts);
      }
    }
  }
}

}  // namespace gu::desktop
