#pragma once
// An advert's event (loaded, rewarded, closed, ...) that game scripts register for. The
// registration is a Subscription: it ends when the Subscription goes, so a component that keeps
// it as a field stops hearing the event when it is destroyed with its scene.
//   Subscription onReward = video.rewarded.subscribe([this](const Reward& r) { ... });
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace gu {

class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Subscription(Subscription&& o) noexcept : cancel_(std::exchange(o.cancel_, nullptr)) {}
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      reset();
      cancel_ = std::exchange(o.cancel_, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { reset(); }

  void reset() {
    if (cancel_) std::exchange(cancel_, nullptr)();
  }

 private:
  std::function<void()> cancel_;
};

template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;

  AdEvent() = default;
  AdEvent(const AdEvent&) = delete;
  AdEvent& operator=(const AdEvent&) = delete;

  [[nodiscard]] Subscription subscribe(Handler handler) {
    int id = state_->next++;
    state_->handlers.push_back({id, std::move(handler)});
    std::weak_ptr<State> weak = state_;
    return Subscription([weak, id] {
      if (auto s = weak.lock()) {
        auto& hs = s->handlers;
        for (auto it = hs.begin(); it != hs.end(); ++it)
          if (it->id == id) {
            hs.erase(it);
            break;
          }
      }
    });
  }

  // Calls every handler registered now; a handler may end its own or another registration.
  void emit(Args... args) const {
    auto handlers = state_->handlers;
    for (auto& h : handlers)
      if (registered(h.id)) h.handler(args...);
  }

  size_t listeners() const { return state_->handlers.size(); }

 private:
  struct Entry {
    int id;
    Handler handler;
  };
  struct State {
    int next = 0;
    std::vector<Entry> handlers;
  };
  bool registered(int id) const {
    for (auto& h : state_->handlers)
      if (h.id == id) return true;
    return false;
  }
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace gu
