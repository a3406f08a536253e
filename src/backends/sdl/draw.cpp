#include "backends/sdl/draw.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace gu::desktop {

namespace {

// Clamping comes first because a value above 1 would wrap in the 8-bit result; 0.5 gives 127.5,
// rounded to 128.
Uint8 channel(float v) {
  return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// The colour and alpha stay set on the texture, so each draw sets them again before copying.
void tint(SDL_Texture* t, const Color& c) {
  SDL_SetTextureColorMod(t, channel(c.r), channel(c.g), channel(c.b));
  SDL_SetTextureAlphaMod(t, channel(c.a));
}

bool upright(float degrees) {
  return std::fmod(degrees, 360.0f) == 0;
}

// Whether any of the picture, turned as it is drawn, falls on the canvas.
bool onCanvas(const DrawItem& item, const Letterbox& box) {
  float w = item.size.x * box.scaleX(), h = item.size.y * box.scaleY();
  float c = 1, s = 0;  // most pictures stand upright: no sines for them every frame
  if (!upright(item.rotation)) {
    float turn = item.rotation * float(M_PI / 180.0);
    c = std::fabs(std::cos(turn));
    s = std::fabs(std::sin(turn));
  }
  // Half the sides of the upright box around the turned picture: 100 by 20 at 90 degrees gives
  // halves of 10 and 50.
  float halfW = (w * c + h * s) / 2, halfH = (w * s + h * c) / 2;
  Vec2 centre = box.toPixels(item.centre);
  const PixelRect& canvas = box.canvas();
  return centre.x + halfW > float(canvas.x) && centre.x - halfW < float(canvas.x + canvas.w) &&
         centre.y + halfH > float(canvas.y) && centre.y - halfH < float(canvas.y + canvas.h);
}

// The item's picture at its place: `raster` is its own, or the one standing in for it.
void drawImage(SDL_Renderer* renderer, const DrawItem& item, const Letterbox& box,
               const Raster& raster) {
  float w = item.size.x * box.scaleX(), h = item.size.y * box.scaleY();
  Vec2 c = box.toPixels(item.centre);
  SDL_FRect dst{c.x - w / 2, c.y - h / 2, w, h};
  // A raster made for exactly this size lands on whole pixels, so it stays crisp.
  if (upright(item.rotation) && std::fabs(w - float(raster.width)) < 0.5f &&
      std::fabs(h - float(raster.height)) < 0.5f) {
    dst.w = float(raster.width);
    dst.h = float(raster.height);
    dst.x = std::round(c.x - dst.w / 2);
    dst.y = std::round(c.y - dst.h / 2);
  }
  tint(raster.texture, item.tint);
  SDL_RenderCopyExF(renderer, raster.texture, nullptr, &dst, item.rotation, nullptr,
                    item.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

// A new picture still this transparent may be left out of a frame while it is made.
constexpr float kFaint = 0.25f;

// A picture of one colour (an upright rectangle) as a filled rectangle, at `alpha` of its tint.
void drawFlat(SDL_Renderer* renderer, const DrawItem& item, const Letterbox& box, Color colour,
              float alpha) {
  float w = item.size.x * box.scaleX(), h = item.size.y * box.scaleY();
  Vec2 c = box.toPixels(item.centre);
  SDL_FRect dst{c.x - w / 2, c.y - h / 2, w, h};
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, channel(colour.r * item.tint.r), channel(colour.g * item.tint.g),
                         channel(colour.b * item.tint.b), channel(colour.a * alpha));
  SDL_RenderFillRectF(renderer, &dst);
}

void drawText(SDL_Renderer* renderer, const DrawItem& item, const Letterbox& box,
              TextCache& texts) {
  // Written this way round to turn away NaN as well as zero, before the division by the font size
  // below.
  if (!(item.fontSize > 0)) return;
  float px = item.fontSize * box.scaleY();
  // The wrap width in font sizes, free of the window's scale: a box 300 wide at size 20 gives 15.
  // Zero stands for unwrapped text.
  float wrapEm = item.size.x > 0 ? item.size.x / item.fontSize : 0;
  const Raster* raster = texts.get(*item.text, px, wrapEm, item.align);
  if (!raster) return;
  // The raster may have been made at another size: 30 pixels wanted from one of 24 scales it by
  // 1.25.
  float k = px / float(raster->size);
  float w = float(raster->width) * k, h = float(raster->height) * k;
  Vec2 anchor = box.toPixels(item.centre);
  // Wrapped text sits in its box by its alignment; unwrapped text hangs from the position by
  // its left or right edge, or is centred on it.
  float boxW = item.size.x * box.scaleX();
  float edge = boxW > 0 ? anchor.x - boxW / 2 : anchor.x;
  // With the anchor at 200, a box of 100 and text 60 wide, left is 150, right 190 and centred 170.
  float left = item.align == TextAlign::Left    ? edge
               : item.align == TextAlign::Right ? (boxW > 0 ? edge + boxW : anchor.x) - w
                                                : anchor.x - w / 2;
  float top = anchor.y - h / 2;
  if (upright(item.rotation) && std::fabs(k - 1) < 0.02f) {
    w = float(raster->width);
    h = float(raster->height);
    left = std::round(left);
    top = std::round(top);
  }
  SDL_FRect dst{left, top, w, h};
  // Measured from the rectangle's corner after any rounding, so text turns about its anchor even
  // when it hangs to one side of it.
  SDL_FPoint pivot{anchor.x - left, anchor.y - top};
  tint(raster->texture, item.tint);
  SDL_RenderCopyExF(renderer, raster->texture, nullptr, &dst, item.rotation, &pivot, SDL_FLIP_NONE);
}

}  // namespace

void spriteRequests(const DrawList& list, const Letterbox& box, FlatColours& flats,
                    std::vector<SpriteRequest>& out) {
  out.clear();
  for (const DrawItem& item : list.items)
    if (item.kind == DrawItem::Kind::Image && item.image)
      out.push_back({item.image, item.size.x * box.scaleX(), item.size.y * box.scaleY(),
                     !onCanvas(item, box),
                     upright(item.rotation) && flats.of(*item.image).has_value()});
}

const std::string* StandIns::last(const std::string* object) const {
  auto it = before_.find(object);
  return it != before_.end() && it->second.name == *object ? &it->second.picture : nullptr;
}

void StandIns::drew(const std::string* object, const std::string& picture) {
  Drew& d = now_[object];
  d.name = *object;
  d.picture = picture;
}

void StandIns::frameShown() {
  before_.swap(now_);
  now_.clear();
}

Drawn drawFrame(SDL_Renderer* renderer, const DrawList& list, const Letterbox& box,
                SpriteCache& sprites, TextCache& texts, StandIns& standIns) {
  sprites.beginFrame();
  static thread_local std::vector<SpriteRequest> requests;
  spriteRequests(list, box, sprites.flatColours(), requests);
  sprites.prefetch(requests);
  // What each of the list's pictures is drawn as: its own raster, the one its object drew
  // before (while its new one is made on a worker), or a flat colour; null: nothing yet.
  struct Use {
    const std::string* picture = nullptr;
    std::optional<Color> flat;
  };
  static thread_local std::vector<Use> uses;
  uses.assign(requests.size(), Use{});
  bool whole = true;
  size_t k = 0;
  for (const DrawItem& item : list.items) {
    if (item.kind != DrawItem::Kind::Image || !item.image) continue;
    const SpriteRequest& r = requests[k];
    Use& use = uses[k++];
    if (r.offCanvas) {
      sprites.keepPreview(*r.path, r.width, r.height);
      continue;
    }
    use.picture = r.path;
    if (r.flat) use.flat = sprites.flatColour(*r.path);
    if (use.flat || !sprites.async()) continue;
    int missing = sprites.missing();
    sprites.get(*r.path, r.width, r.height);
    sprites.keepDigits(*r.path, r.width, r.height);
    if (sprites.missing() == missing) continue;
    const std::string* before = item.object ? standIns.last(item.object) : nullptr;
    if (before && *before != *r.path && sprites.standIn(*before, r.width, r.height)) {
      use.picture = before;
    } else {
      // A new picture fading in (a caption, a popup) is hardly seen in its first frames: it
      // is left out of them rather than holding the whole frame.
      use.picture = nullptr;
      whole = whole && item.tint.a <= kFaint;
    }
  }

  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  // The bars and the canvas's background alike: the scene's backdrop.
  auto clear = [&] {
    SDL_SetRenderDrawColor(renderer, channel(list.clear.r), channel(list.clear.g),
                           channel(list.clear.b), 0xff);
    SDL_RenderClear(renderer);
  };
  const PixelRect& c = box.canvas();
  SDL_Rect canvas{c.x, c.y, c.w, c.h};
  if (!whole) {
    // A new scene whose pictures are still being made shows its fade, opaque, every frame
    // until they are in; any other frame missing a picture is not drawn.
    size_t fade = 0;
    for (int i = 0; i < list.fade; ++i)
      if (list.items[size_t(i)].kind == DrawItem::Kind::Image && list.items[size_t(i)].image)
        ++fade;
    const Use* use = list.fade >= 0 && fade < uses.size() ? &uses[fade] : nullptr;
    const Raster* raster =
        use && use->picture && !use->flat
            ? sprites.get(*use->picture, requests[fade].width, requests[fade].height)
            : nullptr;
    if (!use || !(use->flat || raster)) {
      sprites.endFrame();
      texts.endFrame();
      return Drawn::Held;
    }
    clear();
    SDL_RenderSetClipRect(renderer, &canvas);
    DrawItem opaque = list.items[size_t(list.fade)];
    opaque.tint.a = 1;
    if (use->flat)
      drawFlat(renderer, opaque, box, *use->flat, 1);
    else
      drawImage(renderer, opaque, box, *raster);
    SDL_RenderSetClipRect(renderer, nullptr);
    sprites.endFrame();
    texts.endFrame();
    return Drawn::FadeHeld;
  }

  clear();
  SDL_RenderSetClipRect(renderer, &canvas);
  k = 0;
  for (const DrawItem& item : list.items) {
    if (item.kind == DrawItem::Kind::Image && item.image) {
      const SpriteRequest& r = requests[k];
      const Use& use = uses[k++];
      if (!use.picture) continue;  // off the canvas, or it cannot be read
      if (use.flat) {
        drawFlat(renderer, item, box, *use.flat, item.tint.a);
        continue;
      }
      const Raster* raster = use.picture == r.path
                                 ? sprites.get(*r.path, r.width, r.height)
                                 : sprites.standIn(*use.picture, r.width, r.height);
      if (!raster) continue;
      drawImage(renderer, item, box, *raster);
      if (item.object) standIns.drew(item.object, *use.picture);
    } else if (item.kind == DrawItem::Kind::Text && item.text) {
      drawText(renderer, item, box, texts);
    }
  }
  SDL_RenderSetClipRect(renderer, nullptr);
  standIns.frameShown();
  sprites.endFrame();
  texts.endFrame();
  return Drawn::Whole;
}

}  // namespace gu::desktop
