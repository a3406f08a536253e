#pragma once
// The game in the page: the session owns the store, the engine and the game's program state;
// the page's frame loop calls step() once per fixed 1/60 s logic step, then endFrame(), and draws
// drawing() once per animation frame.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/web/draw_encoding.h"
#include "backends/web/portal_ads.h"
#include "backends/web/store_mirror.h"
#include "backends/web/web_audio.h"
#include "session/session.h"

namespace gu::web {

struct CanvasRect {
  Vec2 centre;
  Vec2 size;
};

class WebApp {
 public:
  WebApp();
  ~WebApp();

  // Builds the engine, reads the kept progress and loads `scene` (the game's first scene when
  // empty). False on a broken content file; error() says which.
  bool start(const std::string& scene);
  // The portal build: before start(), the adverts become the portal's breaks (portal_ads.h)
  // and the page is told when a floor is being played.
  void usePortal() { portal_ = true; }
  // From the page: the portal's break `id` is over.
  void breakFinished(int id, bool watched);
  // One logic step with this step's pointer. False when a scene due to load is broken.
  bool step(const PointerInput& pointer);
  // After a frame's steps: a slice of the music waiting to start is rendered (about 2 ms of the
  // page's time), once a frame, so a frame that catches up on several steps does not render
  // several slices.
  void endFrame();
  // The draw list of the last step, encoded (see draw_encoding.h).
  const std::vector<float>& drawing();

  // Work done ahead in the page's idle moments, so a scene change does not do it in its frame:
  // building a scene once (its files read, the page's just-in-time compiler warmed on the
  // code that builds it) and rendering a sound effect. Faults are left for the real load.
  void prepareScene(const std::string& scene);
  void prepareSound(const std::string& rel);

  // Whether the next step changes scene (the page waits for the rest of its content first).
  bool scenePending() const { return session_ && !session_->engine().pendingScene().empty(); }

  // The browser's back button or swipe, answered by the game's pause.
  void back();
  // Whether the game answers the back gesture now (a floor, or its pause): elsewhere the
  // browser's back leaves the page as usual.
  bool answersBack() const;
  // The string table's text for `key` in the game's language; empty when it has none.
  std::string text(const std::string& key) const;

  std::string dump() const;
  // Where the first shown object with that name (or tag) is drawn, in canvas pixels: its picture
  // when it has one, else its position with no size.
  std::optional<CanvasRect> locate(const std::string& key, bool byTag) const;
  const std::string& error() const { return error_; }

 private:
  // Tells the page its language and what the canvas shows, when either changed.
  void describePage();
  std::unique_ptr<Session> session_;
  WebAudioOut audio_;
  bool changedScene_ = false;  // in this frame's steps
  StoreMirror mirror_;
  StringTable strings_;
  std::vector<float> encoded_;
  std::string error_;
  std::string toldLanguage_, toldCaption_;
  bool portal_ = false;
  std::shared_ptr<PortalBreaks> breaks_;
  bool playing_ = false;  // a floor being played, as the page was last told
  void tellGameplay();
};

}  // namespace gu::web
