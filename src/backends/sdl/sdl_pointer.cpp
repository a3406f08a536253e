#include "backends/sdl/sdl_pointer.h"

namespace gu::desktop {

bool SdlPointer::handle(const SDL_Event& e, const Letterbox& box) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      Vec2 at = box.windowToCanvas({float(e.button.x), float(e.button.y)});
      // A press in the letterbox bars is no press: it and its release reach nothing.
      if (e.type == SDL_MOUSEBUTTONDOWN && holder_ == Holder::None && onCanvas(at)) {
        holder_ = Holder::Mouse;
        queue_.down(at);
      } else if (e.type == SDL_MOUSEBUTTONUP && holder_ == Holder::Mouse) {
        holder_ = Holder::None;
        queue_.up(at);
      }
      return true;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID && holder_ == Holder::Mouse)
        queue_.move(box.windowToCanvas({float(e.motion.x), float(e.motion.y)}));
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      Vec2 at = box.normalisedToCanvas({e.tfinger.x, e.tfinger.y});
      bool mine =
          holder_ == Holder::Touch && e.tfinger.touchId == touch_ && e.tfinger.fingerId == finger_;
      if (e.type == SDL_FINGERDOWN && holder_ == Holder::None && onCanvas(at)) {
        holder_ = Holder::Touch;
        touch_ = e.tfinger.touchId;
        finger_ = e.tfinger.fingerId;
        queue_.down(at);
      } else if (e.type == SDL_FINGERMOTION && mine) {
        queue_.move(at);
      } else if (e.type == SDL_FINGERUP && mine) {
        holder_ = Holder::None;
        queue_.up(at);
      }
      return true;
    }
    default:
      return false;
  }
}

void SdlPointer::cancel() {
  // Cleared before the release is queued, or the release would be lost as well. An unread press
  // goes too, so up() cannot pair with it as a tap.
  queue_.clear();
  // Let go far off the canvas: an interrupted press clicks nothing, and a dragged item is
  // dropped on nothing, so it goes home.
  if (holder_ != Holder::None) queue_.up({-10000, -10000});
  // The real button or finger release that comes later finds no holder and is ignored.
  holder_ = Holder::None;
}

}  // namespace gu::desktop
