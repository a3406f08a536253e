#pragma once
// The game in a desktop window: SDL2 around the engine. Owns the window, the renderer, the
// sprite and text caches, the sound output and the engine's owner (a gu::Session); runs the
// fixed 60 Hz logic steps and draws once per display frame.
#include <SDL.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "backends/sdl/audio_latch.h"
#include "backends/sdl/desktop_options.h"
#include "backends/sdl/draw.h"
#include "backends/sdl/frame_clock.h"
#include "backends/sdl/frame_work.h"
#include "backends/sdl/letterbox.h"
#include "backends/sdl/sdl_audio.h"
#include "backends/sdl/sdl_pointer.h"
#include "backends/sdl/sprite_cache.h"
#include "backends/sdl/text_cache.h"
#include "session/frame_log.h"
#include "session/session.h"

namespace gu::desktop {

struct DesktopConfig {
  DesktopOptions options;
  std::string fontPath;
  std::string storeDir;  // empty: progress lives in memory only
  // Why the program found no folder for progress at all; shown as the not-saved notice.
  std::string noStoreFolder;
  bool fitToDisplay = true;  // a window larger than the screen is made smaller
  // The first scene's first step and the pictures of its first frame are made while the window
  // opens (the game's own start); tests that step the app themselves leave it off.
  bool prepareFirstFrame = false;
  // Called once the first frame is on the screen.
  std::function<void()> afterFirstFrame;
};

// The largest picture side asked of a renderer (most take far more).
constexpr int kMaxTextureSide = 4096;

class DesktopApp {
 public:
  // Opens the window, the renderer, the font and the sound device while the engine and the
  // first scene's content are prepared. Throws DesktopError for what SDL cannot do and
  // LoadError for broken content.
  explicit DesktopApp(const DesktopConfig& config);
  ~DesktopApp();
  DesktopApp(const DesktopApp&) = delete;
  DesktopApp& operator=(const DesktopApp&) = delete;

  // Does what the options ask (play, a script, N frames and a screenshot); the exit status.
  int run();

  // What run() is made of, for tests and benchmarks.
  bool pumpEvents();  // handles waiting events; false once the window has been closed
  void step();        // one logic step with the pointer input that has arrived
  void render();      // draws the engine's frame into the back buffer
  void present();     // shows it and ends the frame (its times go to the frame log)
  bool saveScreenshot(const std::string& path, std::string& error);  // the back buffer, as PNG
  Letterbox letterbox() const;
  // One pass of the play loop, `elapsed` seconds of real time after the last: the logic steps
  // due, then a frame if anything changed. Nothing while the game is in the background.
  // Returns the steps run.
  int playFrame(double elapsed);
  // Playing pauses the game while its window is minimised or out of focus (runs and scripts go
  // on regardless).
  void setPauseInBackground(bool pause);
  bool inBackground() const { return background_; }

  Session& session() { return *session_; }
  Engine& engine() { return session_->engine(); }
  const std::string& firstScene() const { return firstScene_; }
  SDL_Window* window() const { return window_.get(); }
  SDL_Renderer* renderer() const { return renderer_.get(); }
  const SpriteCache& sprites() const { return *sprites_; }
  const TextCache& texts() const { return *texts_; }
  const FrameLog& frameLog() const { return frameLog_; }
  bool overlayShown() const { return overlay_; }
  // The notice shown over the first seconds of the game when progress cannot be saved; empty
  // when it can, or once it is gone.
  const std::string& notice() const { return notice_; }
  // The sound device, once it has opened (this waits for it); null when there is none.
  SdlAudioOut* audio();

 private:
  struct Video {
    Video();
    ~Video();
  };
  struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
  };
  struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
  };

  struct OpenedAudio {
    std::unique_ptr<SdlAudioOut> out;
    std::string error;
  };

  // Tells `sized` the letterbox the window will most likely have, before it is opened.
  void openWindow(const std::function<void(const Letterbox&)>& sized);
  void warmUpRenderer();  // the first frame's drawing code compiled ahead
  void finishOpeningAudio(bool wait);
  void wireEngine();
  int play();
  int runFrames();
  int runScriptFile();
  void firstStep();  // the first scene's first step, unless it ran while the window opened
  void afterStep();
  void countStep(double ms);  // the frame's logic steps took `ms` more of the main thread
  void trimCaches();
  void releaseIdleMusic();
  void applyLevels();
  void handle(const SDL_Event& e);
  void updateBackground();
  bool screenshotAtEnd();
  void drawOverlay();
  void drawNotice();
  // A text on a dark box, `at` its top left (or, with `centred`, its top centre) in pixels.
  void drawTextBox(const Raster& text, int x, int y, bool centred);
  void rasteriseOnWorkers();
  double wallMs() const;  // real time since the app was made
  void waitForRefresh();  // a paced run's frame ends at the 60 Hz display's next refresh
  void renderWhole();

  DesktopConfig config_;
  std::unique_ptr<Video> video_;
  std::unique_ptr<SDL_Window, WindowDeleter> window_;
  std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
  int maxTextureSide_ = kMaxTextureSide;
  std::unique_ptr<SdlAudioOut> audio_;
  std::future<OpenedAudio> audioOpening_;
  AudioLatch latch_{true};  // music is streamed: planned, not rendered whole
  std::unique_ptr<TextCache> texts_;
  std::unique_ptr<SpriteCache> sprites_;
  std::unique_ptr<Session> session_;  // last, so the engine goes before what it plays through
  std::string firstScene_;
  bool firstStepped_ = false;  // the first scene's first step ran while the window opened

  SdlPointer pointer_;
  FixedStepClock clock_;
  const Scene* shownScene_ = nullptr;
  // Two seconds of steps after a scene change, the music no longer played is let go.
  static constexpr long kMusicReleaseSteps = 120;
  long musicReleaseStep_ = 0;
  bool quit_ = false;
  bool focused_ = true, minimised_ = false;
  bool pauseInBackground_ = false;
  bool background_ = false;
  bool resumed_ = false;
  bool redraw_ = false;
  bool presented_ = false;
  // Playing and scripts rasterise on workers: a frame with a picture still being made is neither
  // drawn nor shown (the last whole frame stays up), so nobody sees a scene half drawn.
  // A new scene not drawn whole yet shows its fade instead (draw.h).
  bool rasterOnWorkers_ = false;
  bool frameWhole_ = true;
  Drawn drawn_ = Drawn::Whole;
  StandIns standIns_;

  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  FrameLog frameLog_;
  FrameTimes timing_;  // of the frame being made
  FrameWork work_;     // its pieces
  bool overlay_ = false;
  std::string overlayText_;
  std::string notice_;
  long noticeUntilStep_ = 0;
};

}  // namespace gu::desktop
