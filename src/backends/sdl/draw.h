#pragma once
// Draws one frame of the engine's draw list into the renderer's back buffer: the bars, the
// canvas's background (both the scene's backdrop), then every item in order, clipped to the canvas.
#include <SDL.h>

#include <vector>

#include "backends/sdl/letterbox.h"
#include "backends/sdl/sprite_cache.h"
#include "backends/sdl/text_cache.h"
#include "platform/render/draw_list.h"

namespace gu::desktop {

// The pictures `list` draws, at their size in output pixels, each marked when it falls wholly
// outside the canvas (and is not drawn).
void spriteRequests(const DrawList& list, const Letterbox& box, std::vector<SpriteRequest>& out);

// False, with nothing drawn, when the sprites are made on workers and one of the frame's
// pictures is not ready yet: nothing is queued for the renderer, and the last whole frame can
// stay on screen.
bool drawFrame(SDL_Renderer* renderer, const DrawList& list, const Letterbox& box,
               SpriteCache& sprites, TextCache& texts);

}  // namespace gu::desktop
