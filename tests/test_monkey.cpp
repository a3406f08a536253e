// The monkey: seeded random taps, drags, holds and press-move-release gestures over every scene,
// at random points and at shown objects, with the game's invariants checked after every frame.
// A short run per scene here; `make fuzz` sets GOINGUP_MONKEY_EVENTS=50000. A failure prints
// its seed and writes the script that replays it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include "game.h"
#include "platform/ads/ads.h"
#include "session/session.h"
#include "state/inisial.h"

namespace gu::test {
namespace {

const std::string kAssets = std::string(GOINGUP_SOURCE_DIR) + "/assets";

constexpr int kMoneyCap = 99999;
// Longer than any reaction holds the lock; a lock held this long with nothing shown is stuck.
constexpr float kLongestLockWithoutPopup = 5.0f;
// A run that wandered off (to the title, another stage) is brought back after this many events.
constexpr int kEventsAway = 150;

int eventsPerScene() {
  const char* env = std::getenv("GOINGUP_MONKEY_EVENTS");
  return env ? std::atoi(env) : 500;
}

std::string point(Vec2 p) {
  char text[64];
  std::snprintf(text, sizeof text, "canvas %.9g %.9g", p.x, p.y);
  return text;
}

bool popupShown(Engine& engine) {
  if (AdScreen* ads = engine.adScreen(); ads && ads->coversGame()) return true;
  Scene* scene = engine.scene();
  if (!scene) return false;
  for (auto& o : scene->objects()) {
    const std::string& name = o->name();
    bool popup = name.size() > 6 && name.compare(name.size() - 6, 6, "_Popup") == 0;
    if ((popup || name == "HelpPager") && o->shownInHierarchy()) return true;
  }
  return false;
}

// The invariants, checked after every frame.
class Watch {
 public:
  explicit Watch(Engine& engine) : engine_(engine) {}

  void frame() {
    ++frame_;
    if (Inisial::all_money < 0 || Inisial::all_money > kMoneyCap)
      fail("all_money is " + std::to_string(Inisial::all_money), money_);
    if (engine_.scene() != scene_) {
      scene_ = engine_.scene();
      lastSecond_ = Inisial::second;
      lockedFor_ = 0;
      return;
    }
    if (Inisial::second > lastSecond_ + 1e-4f)
      fail("the countdown went back from " + std::to_string(lastSecond_) + " to " +
               std::to_string(Inisial::second),
           countdown_);
    lastSecond_ = Inisial::second;
    // Only a stage reads the lock, and every way into a stage (next, retry, the menus) resets it.
    bool stage = engine_.sceneName().rfind("stage", 0) == 0;
    bool decided = Inisial::game_goal == 1 || Inisial::game_over == 1;
    // A device that holds the lock through its own reaction (stage 8's duckling holds it the 8 s
    // to its clear) says so with a reaction interval.
    bool reacting = Inisial::item01_interval == 1 || Inisial::item02_interval == 1 ||
                    Inisial::item03_interval == 1;
    bool stuck = stage && Inisial::popup_lock == 1 && !decided && !reacting && !popupShown(engine_);
    lockedFor_ = stuck ? lockedFor_ + engine_.frameTime() : 0;
    if (lockedFor_ <= kLongestLockWithoutPopup) return;
    fail("the input lock is held " + std::to_string(lockedFor_) + " s with no popup shown in " +
             engine_.sceneName(),
         lock_);
  }

  bool failed() const { return !money_.empty() || !countdown_.empty() || !lock_.empty(); }
  long frames() const { return frame_; }

  // The first fault of each kind, with the frame it was seen in.
  std::string money_, countdown_, lock_;

 private:
  void fail(const std::string& what, std::string& slot) {
    if (slot.empty()) slot = "frame " + std::to_string(frame_) + ": " + what;
  }
  Engine& engine_;
  const Scene* scene_ = nullptr;
  float lastSecond_ = 0;
  float lockedFor_ = 0;
  long frame_ = 0;
};

// A run is made of legs: each starts a fresh program on the scene, the way a player's session
// would, and a leg that wandered off (to the title, another stage) for a while ends and the next
// starts. A failing leg's script alone replays it.
class Monkey {
 public:
  Monkey(const std::string& scene, uint64_t seed) : start_(scene), seed_(seed), random_(seed) {
    startLeg();
  }

  void run(int events) {
    for (int i = 0; i < events && !failed(); ++i, ++events_) {
      away_ = session_->engine().sceneName() == start_ ? 0 : away_ + 1;
      if (away_ > kEventsAway) {
        ++leg_;
        startLeg();
      }
      event();
    }
  }

  bool failed() const { return watch_->failed(); }
  const Watch& watch() const { return *watch_; }
  // What the run did, for the log: events, frames and legs.
  std::string figures() const {
    long frames = frames_ + watch_->frames();
    return std::to_string(events_) + " events, " + std::to_string(frames) + " frames, " +
           std::to_string(leg_ + 1) + " legs";
  }
  // The script of the current leg, from its seed line.
  std::string script() const { return script_.str(); }

 private:
  void startLeg() {
    if (watch_) frames_ += watch_->frames();
    watch_.reset();
    session_ = std::make_unique<Session>(Session::Options{kAssets, ""});
    watch_ = std::make_unique<Watch>(session_->engine());
    session_->setFrameHook([this] { watch_->frame(); });
    script_.str("");
    away_ = 0;
    uint64_t legSeed = seed_ + uint64_t(leg_);
    line("seed " + std::to_string(legSeed));
    session_->engine().random().reseed(legSeed);
    line("scene " + start_);
    session_->scene(start_);
  }

  void line(const std::string& text) { script_ << text << "\n"; }

  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  float between(float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(random_);
  }
  // Seconds in tenths, so the script says exactly what was run.
  double tenths(int lo, int hi) { return (lo + below(hi - lo + 1)) / 10.0; }

  // Half the time a shown object's centre (where the player's finger would go), else anywhere.
  Vec2 somewhere() {
    if (below(2) == 0) {
      std::vector<const GameObject*> shown;
      if (Scene* scene = session_->engine().scene())
        for (auto& o : scene->objects())
          if (o->shownInHierarchy() && (o->sprite() || o->collider())) shown.push_back(o.get());
      if (!shown.empty()) {
        const GameObject* o = shown[size_t(below(int(shown.size())))];
        try {
          return session_->locate(Target::name(o->name()));
        } catch (const SessionError&) {
        }
      }
    }
    return {between(0, 720), between(0, 1280)};
  }

  void event() {
    int kind = below(20);
    if (kind < 11) {
      Vec2 at = somewhere();
      line("tap " + point(at));
      session_->tap(Target::canvas(at.x, at.y));
    } else if (kind < 14) {
      Vec2 from = somewhere(), to = somewhere();
      line("drag " + point(from) + " to " + point(to));
      session_->drag(Target::canvas(from.x, from.y), Target::canvas(to.x, to.y));
    } else if (kind < 16) {
      Vec2 at = somewhere();
      double seconds = tenths(1, 20);
      std::ostringstream text;
      text << "hold " << point(at) << " " << seconds;
      line(text.str());
      session_->hold(Target::canvas(at.x, at.y), seconds);
    } else if (kind < 18) {
      Vec2 from = somewhere(), to = somewhere();
      line("press " + point(from));
      session_->press(Target::canvas(from.x, from.y));
      line("move " + point(to));
      session_->move(Target::canvas(to.x, to.y));
      line("release");
      session_->release();
    } else {
      double seconds = tenths(1, 15);
      std::ostringstream text;
      text << "wait " << seconds;
      line(text.str());
      session_->wait(seconds);
    }
  }

  std::string start_;
  uint64_t seed_;
  std::mt19937_64 random_;
  std::unique_ptr<Session> session_;
  std::unique_ptr<Watch> watch_;
  std::ostringstream script_;
  int leg_ = 0;
  long events_ = 0;
  long frames_ = 0;  // of the legs before this one
  int away_ = 0;
};

std::vector<std::string> everyScene() {
  return game::sceneNames(AssetRoot(kAssets));
}

class MonkeyOnEveryScene : public ::testing::TestWithParam<std::string> {};

TEST_P(MonkeyOnEveryScene, KeepsMoneyCountdownAndInputLockSound) {
  const std::string& scene = GetParam();
  const char* seedEnv = std::getenv("GOINGUP_MONKEY_SEED");
  uint64_t seed =
      seedEnv ? std::strtoull(seedEnv, nullptr, 10) : std::hash<std::string>()(scene) % 1000000;
  Monkey monkey(scene, seed);
  monkey.run(eventsPerScene());
  const Watch& w = monkey.watch();
  std::printf("[ monkey ] %s: %s\n", scene.c_str(), monkey.figures().c_str());
  if (!w.failed()) return;

  std::string path =
      ::testing::TempDir() + "goingup-monkey-" + scene + "-" + std::to_string(seed) + ".script";
  std::ofstream(path) << monkey.script() << "dump\n";
  std::string replay = "seed " + std::to_string(seed) + "; replay: goingup --headless --script " +
                       path + " (GOINGUP_MONKEY_SEED=" + std::to_string(seed) + " to rerun)";
  EXPECT_EQ(w.money_, "") << replay;
  EXPECT_EQ(w.countdown_, "") << replay;
  EXPECT_EQ(w.lock_, "") << replay;
}

INSTANTIATE_TEST_SUITE_P(Monkey, MonkeyOnEveryScene, ::testing::ValuesIn(everyScene()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

}  // namespace
}  // namespace gu::test
