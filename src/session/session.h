#pragma once
// The headless backend: runs the game frame by frame with injected pointer input and records
// what it shows and plays. Tests drive it directly; scripted runs drive it from a text script.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/engine/engine.h"

namespace gu {

// A step that cannot be done (a target that finds nothing, an unknown field).
class SessionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Target {
  enum class Kind { Name, Tag, World, Canvas };
  Kind kind = Kind::Canvas;
  std::string text;
  Vec2 point;

  static Target name(std::string n) { return {Kind::Name, std::move(n), {}}; }
  static Target tag(std::string t) { return {Kind::Tag, std::move(t), {}}; }
  static Target world(float x, float y) { return {Kind::World, "", {x, y}}; }
  static Target canvas(float x, float y) { return {Kind::Canvas, "", {x, y}}; }
  std::string describe() const;
};

class Session {
 public:
  struct Options {
    std::string assetsDir = "assets";
    std::string storeDir;  // empty: an in-memory store
    // Off: no advert ever loads until a script says `ads fill yes`, so runs and tests do not
    // depend on the settings. On (a player's run): the offline adverts fill as the settings say.
    bool advertsFromSettings = false;
    // On: a content fault found while playing (a misspelt animator flag) throws ContentFault;
    // off (a player's game): it is logged once and play goes on.
    bool strictContent = true;
  };
  // Starts in the language the store holds, else English; a backend that knows the system's
  // language picks again with game::pickStartLanguage.
  explicit Session(const Options& options);
  Session() : Session(Options{}) {}
  ~Session();

  Engine& engine() { return *engine_; }
  Log& log() { return log_; }
  Store& store() { return *store_; }
  // Why progress cannot be saved in the store's folder; empty when it can (or the store is in
  // memory by choice).
  const std::string& storeProblem() const { return storeProblem_; }

  float dt() const { return dt_; }
  void setDt(float dt) { dt_ = dt; }

  void scene(const std::string& name);  // change scene and run its first frame
  void step(int frames = 1);
  void wait(double seconds);
  // The frames a wait of `seconds` takes at the current step length.
  double framesFor(double seconds) const;

  // Where a target is on the canvas right now; throws SessionError when it finds nothing. A name
  // that no shown object has is looked for among what the last frame drew (an advert's
  // "Ad_Close").
  Vec2 locate(const Target& target) const;
  // A press at a named or tagged object that lies off screen throws SessionError.
  void tap(const Target& t);
  void press(const Target& t);
  void move(const Target& t);  // over 10 frames, held
  void release();
  void drag(const Target& from, const Target& to);
  void hold(const Target& t, double seconds);

  // scene, record, statics, store, log, sounds, urls, objects, ads.
  Json dump() const;
  // The dump as one line of JSON. Bytes that are not UTF-8 (a log line naming a damaged file's
  // folder) come out as U+FFFD, so a dump never fails.
  std::string dumpText() const;

  // Called after every frame the session runs (a window backend presents it there).
  void setFrameHook(std::function<void()> hook) { frameHook_ = std::move(hook); }

 private:
  void frame();
  Log log_;
  std::unique_ptr<Store> store_;
  std::string storeProblem_;
  std::unique_ptr<Engine> engine_;
  float dt_ = 1.0f / 60.0f;
  PointerInput pointer_;
  bool downNext_ = false;
  bool upNext_ = false;
  std::function<void()> frameHook_;
};

}  // namespace gu
