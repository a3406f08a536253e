/*
 * Turns the engine's draw list into SDL render calls. A frame first becomes a list of picture
 * requests in output pixels, which goes to the sprite cache for prefetching; with an asynchronous
 * cache, the frame is given up before any render call if a picture is missing. Otherwise the
 * output is cleared and the items are drawn in list order, so later ones cover earlier ones.
 * Requests and items are walked in step, so both passes must pick the same pictures.
 */
#include "backends/sdl/draw.h"

#include <algorithm>
#include <cmath>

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

void drawImage(SDL_Renderer* renderer, const DrawItem& item, const Letterbox& box,
               SpriteCache& sprites) {
  float w = item.size.x * box.scaleX(), h = item.size.y * box.scaleY();
  const Raster* raster = sprites.get(*item.image, w, h);
  if (!raster) return;
  Vec2 c = box.toPixels(item.centre);
  SDL_FRect dst{c.x - w / 2, c.y - h / 2, w, h};
  // A raster made for exactly this size lands on whole pixels, so it stays crisp.
  if (upright(item.rotation) && std::fabs(w - float(raster->width)) < 0.5f &&
      std::fabs(h - float(raster->height)) < 0.5f) {
    // The size may be off by under half a pixel: 99.7 wide with a 100 pixel raster is drawn at
    // 100, so nothing is resampled.
    dst.w = float(raster->width);
    dst.h = float(raster->height);
    dst.x = std::round(c.x - dst.w / 2);
    dst.y = std::round(c.y - dst.h / 2);
  }
  tint(raster->texture, item.tint);
  SDL_RenderCopyExF(renderer, raster->texture, nullptr, &dst, item.rotation, nullptr,
                    item.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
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

void spriteRequests(const DrawList& list, const Letterbox& box, std::vector<SpriteRequest>& out) {
  out.clear();
  for (const DrawItem& item : list.items)
    if (item.kind == DrawItem::Kind::Image && item.image)
      out.push_back({item.image, item.size.x * box.scaleX(), item.size.y * box.scaleY(),
                     !onCanvas(item, box)});
}

bool drawFrame(SDL_Renderer* renderer, const DrawList& list, const Letterbox& box,
               SpriteCache& sprites, TextCache& texts) {
  sprites.beginFrame();
  // Kept between calls to reuse its storage; spriteRequests empties it first.
  static thread_local std::vector<SpriteRequest> requests;
  spriteRequests(list, box, requests);
  sprites.prefetch(requests);
  if (sprites.async()) {
    // Every picture is asked for before the count of missing ones is read, so one that is not
    // ready does not hold back requests for the rest.
    for (const SpriteRequest& r : requests) {
      if (r.offCanvas)
        sprites.keepPreview(*r.path, r.width, r.height);
      else
        sprites.get(*r.path, r.width, r.height);
    }
    if (sprites.missing() > 0) {
      // Both caches have their frame ended on this way out too, just as after a drawn frame.
      sprites.endFrame();
      texts.endFrame();
      return false;
    }
  }

  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  // The bars and the canvas's background alike: the scene's backdrop.
  SDL_SetRenderDrawColor(renderer, channel(list.clear.r), channel(list.clear.g),
                         channel(list.clear.b), 0xff);
  SDL_RenderClear(renderer);
  const PixelRect& c = box.canvas();
  SDL_Rect canvas{c.x, c.y, c.w, c.h};
  // Pictures that straddle the canvas's edge are cut here and do not spill onto the bars.
  SDL_RenderSetClipRect(renderer, &canvas);
  // The requests are the list's pictures in order; one off the canvas is not drawn.
  auto request = requests.begin();
  for (const DrawItem& item : list.items) {
    if (item.kind == DrawItem::Kind::Image && item.image) {
      // The iterator moves on even for a skipped picture; otherwise later items would read the
      // wrong request.
      if (!(request++)->offCanvas) drawImage(renderer, item, box, sprites);
    } else if (item.kind == DrawItem::Kind::Text && item.text) {
      drawText(renderer, item, box, texts);
    }
  }
  // The renderer keeps its clip, so it is lifted for whatever is drawn next.
  SDL_RenderSetClipRect(renderer, nullptr);
  sprites.endFrame();
  texts.endFrame();
  return true;
}

}  // namespace gu::desktop
