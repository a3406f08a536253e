#pragma once
// Draws one frame of the engine's draw list into the renderer's back buffer: the bars, the
// canvas's background (both the scene's backdrop), then every item in order, clipped to the canvas.
#include <SDL.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "backends/sdl/letterbox.h"
#include "backends/sdl/sprite_cache.h"
#include "backends/sdl/text_cache.h"
#include "platform/render/draw_list.h"

namespace gu::desktop {

// The pictures `list` draws, at their size in output pixels, each marked when it falls wholly
// outside the canvas (and is not drawn) and when it is painted as a rectangle (`flats`).
void spriteRequests(const DrawList& list, const Letterbox& box, FlatColours& flats,
                    std::vector<SpriteRequest>& out);

// What each object drew in the last frame shown: while an object's new picture is made on a
// worker, its old one stands in (a counter's next digit, a walker's next step), so the frame
// need not wait for it.
class StandIns {
 public:
  // The picture `object` (a draw item's object name) drew last, if it drew one.
  const std::string* last(const std::string* object) const;
  void drew(const std::string* object, const std::string& picture);
  void frameShown();  // what this frame drew is what the next one can stand in with

 private:
  // By the name's address, which the scene keeps while the object lives; the name itself is
  // compared too, so another object made where a gone one was is not taken for it.
  struct Drew {
    std::string name, picture;
  };
  std::unordered_map<const std::string*, Drew> now_, before_;
};

enum class Drawn {
  Whole,     // every picture (or its stand-in) is drawn
  FadeHeld,  // a new scene's pictures are not all made: its fade is drawn opaque over the
             // canvas instead, and the fade should start over (Engine::holdSceneFade)
  Held,      // nothing drawn: a picture is not ready and nothing can stand in for it, so the
             // last frame shown should stay on screen
};

// Draws the frame; with the sprites made on workers, a picture not ready yet makes it
// FadeHeld or Held, unless it is new and still faint (a quarter opaque at most, fading in):
// then the frame is drawn without it.
Drawn drawFrame(SDL_Renderer* renderer, const DrawList& list, const Letterbox& box,
                SpriteCache& sprites, TextCache& texts, StandIns& standIns);

}  // namespace gu::desktop
