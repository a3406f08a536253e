#include "backends/sdl/pointer_queue.h"

namespace gu::desktop {

void PointerQueue::down(Vec2 at) {
  live_.held = true;
  live_.position = at;
  if (pending_.size() >= kMaxPending) pending_.pop_front();
  PointerInput press;
  press.held = true;
  press.wentDown = true;
  press.position = at;
  pending_.push_back(press);
}

void PointerQueue::move(Vec2 at) {
  live_.position = at;
}

void PointerQueue::up(Vec2 at) {
  live_.held = false;
  live_.position = at;
  // A release right after a press that no step has read yet is a quick tap: both in one step.
  if (!pending_.empty() && pending_.back().wentDown && !pending_.back().wentUp) {
    pending_.back().wentUp = true;
    pending_.back().held = false;
    return;
  }
  if (pending_.size() >= kMaxPending) pending_.pop_front();
  PointerInput release;
  release.wentUp = true;
  release.position = at;
  pending_.push_back(release);
}

PointerInput PointerQueue::next() {
  if (pending_.empty()) {
    PointerInput now;
    now.held = live_.held;
    now.position = live_.position;
    return now;
  }
  PointerInput first = pending_.front();
  pending_.pop_front();
  return first;
}

}  // namespace gu::desktop
