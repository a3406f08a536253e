#include "backends/sdl/desktop_app.h"

#include <SDL_image.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <iostream>
#include <sstream>
#include <thread>

#include "backends/sdl/compose_table.h"
#include "backends/sdl/desktop_error.h"
#include "backends/sdl/draw.h"
#include "backends/sdl/frame_work.h"
#include "backends/sdl/locale_language.h"
#include "backends/sdl/quiet_stderr.h"
#include "game.h"
#include "platform/assets/regular_file.h"
#include "session/script.h"

namespace gu::desktop {

namespace {

// The window's icon: the same picture as the installed icons and the page's.
constexpr const char* kIconSprite = "sprites/ui/app_icon.svg";
constexpr int kIconSize = 64;

// The window closed while a script was running.
struct WindowClosed {};

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

struct Prepared {
  std::unique_ptr<Session> session;
  std::string scene;
  bool stepped = false;                       // the first scene is loaded and has run a step
  std::vector<RasterWorkers::Done> pictures;  // its first frame's, rasterised ahead
  std::unique_ptr<SDL_Surface, SurfaceFree> icon;

  Prepared() = default;
  Prepared(Prepared&&) = default;
  Prepared& operator=(Prepared&&) = default;
  ~Prepared() {
    for (RasterWorkers::Done& d : pictures) SDL_FreeSurface(d.surface);
  }
};

// What the first frame needs, made on a worker while the main thread opens the window: the engine
// and the first scene's content (its JSON, its sounds synthesised). With `ahead`, the first scene
// also runs its first step (its sounds wait in `ahead`'s latch for the device) and the pictures
// of its first frame are rasterised for the window the main thread is opening (`window`; none
// when it could not open one). The main thread's part of starting up, opening the window, takes
// far longer than all of this.
Prepared prepare(const DesktopOptions& o, const std::string& storeDir, AudioOut* ahead,
                 const std::shared_future<std::optional<Letterbox>>& window) {
  Prepared p;
  Session::Options options;
  options.assetsDir = o.assets;
  options.storeDir = storeDir;
  // A player's run: adverts fill as the settings say. Scripted and counted runs stay predictable.
  options.advertsFromSettings = o.script.empty() && o.frames == 0;
  options.strictContent = false;  // a player's game logs a content fault and plays on
  p.session = std::make_unique<Session>(options);
  Engine& engine = p.session->engine();
  game::pickStartLanguage(engine, localeLanguage());
  if (o.seed) engine.random().reseed(*o.seed);
  p.scene = !o.scene.empty()   ? o.scene
            : o.script.empty() ? game::firstScene(engine)
                               : std::string();
  if (!p.scene.empty()) engine.checkScene(p.scene);
  if (engine.assets().exists(kIconSprite)) {
    std::string error;  // a window without its icon is no fault
    ImageInfo info(engine.assets());
    p.icon.reset(SpriteCache::load(engine.assets().diskPath(kIconSprite), info.size(kIconSprite),
                                   kIconSize, error));
  }
  if (!ahead) return p;
  std::optional<Letterbox> box = window.get();
  if (!box || p.scene.empty()) return p;
  engine.setAudioOut(ahead);
  engine.loadScene(p.scene);
  engine.step(float(FixedStepClock::kStep), PointerInput{});
  p.stepped = true;
  std::vector<SpriteRequest> requests;
  FlatColours flats(engine.assets());  // painted, not rasterised (the fade, the dims)
  spriteRequests(engine.drawList(), *box, flats, requests);
  p.pictures = SpriteCache::rasteriseAhead(requests, engine.assets(), kMaxTextureSide);
  return p;
}

// The frame log counts the main thread's own work: its CPU time, so a busy machine's other
// programs and a wait for the display's refresh do not count as the game's.
double msSince(double start) {
  return threadCpuMs() - start;
}

// The overlay's text: canvas pixels, and how often it is rewritten (each text is a texture).
constexpr float kOverlayTextSize = 22;
constexpr long kOverlayRefreshFrames = 20;

// The notice that progress is not being saved: canvas pixels, its width in ems, and how long it
// stays (in steps: eight seconds of play).
constexpr float kNoticeTextSize = 19;
constexpr float kNoticeWrapEm = 22;
constexpr long kNoticeSteps = 8L * 60;

void printLog(const std::string& line) {
  say("goingup: log: " + line);
}

// A benchmark learns when the first frame is on screen through this file descriptor.
void reportFirstFrame() {
  const char* fd = std::getenv("GOINGUP_FIRST_FRAME_FD");
  if (!fd || !*fd) return;
  static const char kLine[] = "presented\n";
  if (::write(std::atoi(fd), kLine, sizeof kLine - 1) < 0) std::perror("goingup: first frame");
}

}  // namespace

DesktopApp::Video::Video() {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_APP_NAME, "Going Up");
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Going Up");
  int failed = 0;
  {
    QuietStderr quiet;  // the display servers SDL tries and does not find say so on stderr
    failed = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
  if (failed != 0) throw DesktopError(std::string("cannot open a window: ") + SDL_GetError());
  // With no display SDL falls back to drawing off screen: a game nobody sees. Only when asked
  // for (SDL_VIDEODRIVER) is that what the player wants.
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw DesktopError("no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set)");
  }
}

DesktopApp::Video::~Video() {
  IMG_Quit();
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  SDL_Quit();
}

DesktopApp::DesktopApp(const DesktopConfig& config)
    : config_(config), frameLog_(config.options.frameLog) {
  FrameWork::setCurrent(&work_);  // the caches time their pieces of this thread's frames
  const DesktopOptions& o = config_.options;
  // Playing and counted runs step and draw their first scene themselves from the start; a
  // script starts its own way.
  bool ahead = config_.prepareFirstFrame && o.script.empty();
  EmptyComposeTable noCompose;  // before the first thread; restored before the sound's
  std::promise<std::optional<Letterbox>> window;
  auto prepared = std::async(std::launch::async, prepare, o, config_.storeDir,
                             ahead ? &latch_ : nullptr, window.get_future().share());
  bool windowTold = false;
  try {
    openWindow([&](const Letterbox& box) {
      window.set_value(box);
      windowTold = true;
    });
  } catch (...) {
    if (!windowTold) window.set_value(std::nullopt);
    throw;
  }
  texts_ = std::make_unique<TextCache>(renderer_.get(), config_.fontPath);
  if (ahead) warmUpRenderer();
  Prepared p = prepared.get();  // rethrows a LoadError of the first scene
  noCompose.restore();          // the worker is done: no other thread reads the environment
  // Opening the sound device can take a tenth of a second (more when there is none and SDL
  // tries every driver); the first frame does not wait for it. The main thread makes no more
  // SDL init calls from here on, so the two do not meet.
  audioOpening_ = std::async(std::launch::async, [] {
    OpenedAudio a;
    QuietStderr quiet;  // sound drivers that find no card say so at length; the game says it once
    a.out = SdlAudioOut::open(a.error);
    return a;
  });
  session_ = std::move(p.session);
  firstScene_ = p.scene;
  firstStepped_ = p.stepped;
  sprites_ = std::make_unique<SpriteCache>(renderer_.get(), engine().assets(), maxTextureSide_);
  sprites_->adopt(std::move(p.pictures));
  if (p.icon) SDL_SetWindowIcon(window_.get(), p.icon.get());
  wireEngine();
  // The game plays on where its progress cannot be kept, and says so once: on the terminal and
  // in the window, where the player sees it.
  const std::string& problem = session_->storeProblem();
  if (!problem.empty())
    say("goingup: progress cannot be saved: " + problem + "; playing on without saving");
  if (!problem.empty() || !config_.noStoreFolder.empty()) {
    notice_ = engine().strings().get("notice_progress_not_saved");
    noticeUntilStep_ = kNoticeSteps;
  }
}

void DesktopApp::warmUpRenderer() {
  // A software GL compiles the code that draws a blended picture the first time it is asked
  // to: about a dozen milliseconds. Drawing one pixel of each layout (pictures come as RGBA,
  // texts as ARGB) before the first frame's pictures are taken from the worker does it while
  // the worker may still be making them. The pixel is cleared before any frame is shown.
  for (Uint32 format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_ARGB8888}) {
    SDL_Surface* pixel = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, format);
    if (!pixel) return;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_.get(), pixel);
    SDL_FreeSurface(pixel);
    if (!t) return;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_FRect dst{0, 0, 1, 1};
    SDL_RenderCopyExF(renderer_.get(), t, nullptr, &dst, 0, nullptr, SDL_FLIP_NONE);
    SDL_RenderFlush(renderer_.get());
    SDL_DestroyTexture(t);
  }
}

DesktopApp::~DesktopApp() {
  finishOpeningAudio(true);
  latch_.cancelRendering();
  if (audio_) audio_->stopAll();  // the effects play from the engine's sound bank, about to go
  if (session_) {
    session_->setFrameHook(nullptr);
    session_->engine().setAssetTrimmer(nullptr);
  }
  // The engine goes first (its scene may still stop sounds), then the caches, then SDL.
  session_.reset();
}

void DesktopApp::openWindow(const std::function<void(const Letterbox&)>& sized) {
  const DesktopOptions& o = config_.options;
  video_ = std::make_unique<Video>();
  int w = o.windowWidth, h = o.windowHeight;
  SDL_Rect usable;
  if (config_.fitToDisplay && !o.fullscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 &&
      usable.w > 0 && usable.h > 0) {
    // Keep the window's shape, a little inside the screen.
    double k = std::min({1.0, 0.95 * usable.w / w, 0.95 * usable.h / h});
    w = int(w * k);
    h = int(h * k);
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // The first frame's pictures are made for the window as it will most likely be (a HiDPI
  // screen may give more pixels; those pictures are then made again at the right size).
  SDL_Rect screen;
  if (o.fullscreen && SDL_GetDisplayBounds(0, &screen) == 0 && screen.w > 0 && screen.h > 0)
    sized(Letterbox(screen.w, screen.h, screen.w, screen.h));
  else
    sized(Letterbox(w, h, w, h));
  window_.reset(
      SDL_CreateWindow("Going Up", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags));
  if (!window_) throw DesktopError(std::string("cannot open a window: ") + SDL_GetError());
  SDL_SetWindowMinimumSize(window_.get(), 180, 320);
  renderer_.reset(
      SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
  if (!renderer_) {
    say(std::string("goingup: no accelerated renderer (") + SDL_GetError() +
        "); drawing in software");
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
  }
  if (!renderer_) throw DesktopError(std::string("cannot draw in the window: ") + SDL_GetError());
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_.get(), &info) == 0 && info.max_texture_width > 0)
    maxTextureSide_ = std::min({maxTextureSide_, info.max_texture_width, info.max_texture_height});
}

void DesktopApp::wireEngine() {
  Engine& e = engine();
  e.setAudioOut(&latch_);
  const DesktopOptions& o = config_.options;
  // Runs driven by a script or a frame count are for checking; they record addresses only.
  if (o.script.empty() && o.frames == 0)
    e.setUrlOpener([](const std::string& url) {
      if (SDL_OpenURL(url.c_str()) != 0) say("goingup: cannot open " + url + ": " + SDL_GetError());
    });
  e.setAssetTrimmer([this] { trimCaches(); });
  for (const std::string& line : session_->log().lines()) printLog(line);
  session_->log().setSink(printLog);
  applyLevels();
}

int DesktopApp::run() {
  const DesktopOptions& o = config_.options;
  if (!frameLog_.error().empty()) {
    say("goingup: " + frameLog_.error());
    return 2;
  }
  int status = !o.script.empty() ? runScriptFile() : o.frames > 0 ? runFrames() : play();
  // A log that stopped being written part way (a full disk) is a failed run all the same.
  if (!frameLog_.error().empty()) {
    say("goingup: " + frameLog_.error());
    return 2;
  }
  return status;
}

bool DesktopApp::pumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
  return !quit_;
}

void DesktopApp::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      return;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          focused_ = false;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focused_ = true;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          minimised_ = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
          minimised_ = false;
          break;
        default:
          break;
      }
      redraw_ = true;
      updateBackground();
      return;
    case SDL_KEYDOWN:
      // Esc (or a phone's back key) pauses a floor, and resumes it while paused.
      if ((e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) && !e.key.repeat)
        engine().requestBack();
      if (e.key.keysym.sym == SDLK_F3 && !e.key.repeat) {
        overlay_ = !overlay_;
        overlayText_.clear();
        redraw_ = true;
      }
      if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
        bool full = SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
      }
      return;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      // The textures are gone with the device: make them again as they are drawn.
      sprites_ = std::make_unique<SpriteCache>(renderer_.get(), engine().assets(), maxTextureSide_);
      sprites_->setAsync(rasterOnWorkers_);
      texts_ = std::make_unique<TextCache>(renderer_.get(), config_.fontPath);
      redraw_ = true;
      return;
    default:
      if (!background_) pointer_.handle(e, letterbox());
      return;
  }
}

void DesktopApp::updateBackground() {
  bool away = pauseInBackground_ && (minimised_ || !focused_);
  if (away == background_) return;
  background_ = away;
  if (away) {
    pointer_.cancel();
    if (audio_) audio_->holdAll();
  } else {
    clock_.reset();
    resumed_ = true;
    if (audio_) audio_->releaseAll();
  }
}

Letterbox DesktopApp::letterbox() const {
  int ow = 0, oh = 0, ww = 0, wh = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &ow, &oh);
  SDL_GetWindowSize(window_.get(), &ww, &wh);
  return Letterbox(ow, oh, ww, wh);
}

void DesktopApp::step() {
  auto start = threadCpuMs();
  engine().step(float(FixedStepClock::kStep), pointer_.next());
  afterStep();
  countStep(msSince(start));
}

void DesktopApp::countStep(double ms) {
  timing_.stepMs += ms;
  std::string scene = engine().sceneName();
  work_.add(FrameWork::Kind::Step, ms, &scene, 0);
}

void DesktopApp::firstStep() {
  if (!firstStepped_) {
    if (!firstScene_.empty()) engine().loadScene(firstScene_);
    step();
    return;
  }
  firstStepped_ = false;
  auto start = threadCpuMs();
  afterStep();
  countStep(msSince(start));
}

void DesktopApp::finishOpeningAudio(bool wait) {
  if (!audioOpening_.valid()) return;
  if (!wait && audioOpening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  OpenedAudio a = audioOpening_.get();
  audio_ = std::move(a.out);
  if (!audio_) say("goingup: no sound device (" + a.error + "); playing silently");
  latch_.attach(audio_.get());
  if (session_) applyLevels();
  if (audio_ && background_) audio_->holdAll();
}

SdlAudioOut* DesktopApp::audio() {
  finishOpeningAudio(true);
  return audio_.get();
}

void DesktopApp::afterStep() {
  finishOpeningAudio(false);
  latch_.flush();
  if (engine().scene() != shownScene_) {
    shownScene_ = engine().scene();
    trimCaches();
  }
  releaseIdleMusic();
  applyLevels();
}

void DesktopApp::trimCaches() {
  sprites_->trimAfterNextFrame();
  texts_->trimAfterNextFrame();
  if (audio_) audio_->trim();
  // Music rendered whole (the device streams it, so only a piece played some other way is) goes
  // a little later: the next scene may start the same piece a few frames in.
  musicReleaseStep_ = engine().frameCount() + kMusicReleaseSteps;
}

void DesktopApp::releaseIdleMusic() {
  if (musicReleaseStep_ == 0 || engine().frameCount() < musicReleaseStep_) return;
  musicReleaseStep_ = 0;
  // The device forgets its idle clips first: a clip is known by where its samples are, and
  // the samples let go of below leave their place to others.
  if (audio_) audio_->trim();
  engine().sounds().releaseMusic(
      [&](const Pcm& pcm) { return latch_.holds(pcm) || (audio_ && audio_->uses(pcm)); });
}

void DesktopApp::applyLevels() {
  if (!audio_) return;
  const Settings& s = engine().settings();
  auto level = [&](const char* key) { return s.has(key) ? float(s.number(key)) : 1.0f; };
  audio_->setLevels(level("master_volume"), level("music_volume"),
                    config_.options.mute || s.flag("mute"));
}

void DesktopApp::render() {
  auto start = threadCpuMs();
  drawn_ =
      drawFrame(renderer_.get(), engine().drawList(), letterbox(), *sprites_, *texts_, standIns_);
  frameWhole_ = drawn_ != Drawn::Held;
  if (drawn_ == Drawn::FadeHeld) engine().holdSceneFade();
  if (!notice_.empty() && engine().frameCount() > noticeUntilStep_) notice_.clear();
  if (!notice_.empty() && frameWhole_) drawNotice();
  if (overlay_ && frameWhole_) drawOverlay();
  timing_.drawMs += msSince(start);
}

void DesktopApp::rasteriseOnWorkers() {
  rasterOnWorkers_ = true;
  sprites_->setAsync(true);
}

void DesktopApp::renderWhole() {
  render();
  if (drawn_ == Drawn::Whole) return;
  sprites_->finishPending();
  render();
}

double DesktopApp::wallMs() const {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_)
      .count();
}

void DesktopApp::waitForRefresh() {
  if (!config_.options.paced) return;
  // The refresh after the frame is done: a frame that took longer than one has missed it.
  double refresh = 1000.0 * FixedStepClock::kStep;
  double next = (std::floor(wallMs() / refresh) + 1) * refresh;
  std::this_thread::sleep_until(started_ + std::chrono::duration<double, std::milli>(next));
}

void DesktopApp::drawOverlay() {
  if (overlayText_.empty() || frameLog_.frames() % kOverlayRefreshFrames == 0)
    overlayText_ = frameLog_.summary();
  Letterbox box = letterbox();
  const Raster* text =
      texts_->get(overlayText_, kOverlayTextSize * box.scaleY(), 0, TextAlign::Left);
  if (!text) return;
  const PixelRect& c = box.canvas();
  int margin = int(8 * box.scaleY());
  drawTextBox(*text, c.x + margin, c.y + margin, false);
}

void DesktopApp::drawNotice() {
  Letterbox box = letterbox();
  const Raster* text =
      texts_->get(notice_, kNoticeTextSize * box.scaleY(), kNoticeWrapEm, TextAlign::Center);
  if (!text) return;
  const PixelRect& c = box.canvas();
  // On the strip at the bottom of the canvas, below the buttons.
  int margin = int(8 * box.scaleY());
  drawTextBox(*text, c.x + c.w / 2, c.y + c.h - text->height - 3 * margin, true);
}

void DesktopApp::drawTextBox(const Raster& text, int x, int y, bool centred) {
  int margin = int(8 * letterbox().scaleY());
  if (centred) x -= text.width / 2 + margin;
  SDL_Rect back{x, y, text.width + 2 * margin, text.height + 2 * margin};
  SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 170);
  SDL_RenderFillRect(renderer_.get(), &back);
  SDL_Rect at{back.x + margin, back.y + margin, text.width, text.height};
  SDL_SetTextureColorMod(text.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(text.texture, 255);
  SDL_RenderCopy(renderer_.get(), text.texture, nullptr, &at);
}

void DesktopApp::present() {
  auto start = threadCpuMs();
  timing_.presented = frameWhole_ || !presented_;
  if (timing_.presented) {
    FrameWork::Piece piece(FrameWork::Kind::Present);
    SDL_RenderPresent(renderer_.get());
  }
  sprites_->afterPresent();
  texts_->afterPresent();
  timing_.presentMs += msSince(start);
  timing_.wallMs = wallMs();
  timing_.uploadMs = work_.uploadMs();
  timing_.textMs = work_.textMs();
  timing_.longestMs = work_.longestMs();
  timing_.longest = work_.longest();
  frameLog_.record(engine().sceneName(), timing_);
  timing_ = FrameTimes{};
  work_.clear();
  if (!presented_) {
    presented_ = true;
    reportFirstFrame();
    if (config_.afterFirstFrame) config_.afterFirstFrame();
  }
}

bool DesktopApp::saveScreenshot(const std::string& path, std::string& error) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
  bool ok = shot && SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGB24,
                                         shot->pixels, shot->pitch) == 0;
  if (!ok) error = SDL_GetError();
  // Written only to a plain file: a FIFO or a device in its place would hang or swallow it.
  int fd = ok ? openRegularFileForWriting(path, error) : -1;
  if (ok && fd < 0) ok = false;
  SDL_RWops* file = nullptr;
  if (ok) {
    std::FILE* stream = ::fdopen(fd, "wb");
    file = stream ? SDL_RWFromFP(stream, SDL_TRUE) : nullptr;
    if (!file) {
      error = stream ? SDL_GetError() : std::strerror(errno);
      stream ? std::fclose(stream) : ::close(fd);
      ok = false;
    }
  }
  if (ok && IMG_SavePNG_RW(shot, file, 1) != 0) {
    ok = false;
    error = IMG_GetError();
  }
  SDL_FreeSurface(shot);
  return ok;
}

bool DesktopApp::screenshotAtEnd() {
  const std::string& path = config_.options.screenshot;
  if (path.empty()) return true;
  std::string error;
  if (saveScreenshot(path, error)) return true;
  say("goingup: cannot save the screenshot " + path + ": " + error);
  return false;
}

void DesktopApp::setPauseInBackground(bool pause) {
  pauseInBackground_ = pause;
  updateBackground();
}

int DesktopApp::playFrame(double elapsed) {
  if (background_) {
    if (redraw_) {
      render();
      present();
      redraw_ = false;
    }
    return 0;
  }
  // The time measured across a pause is the pause itself: the game resumes where it stopped.
  if (resumed_) elapsed = 0;
  resumed_ = false;
  int steps = clock_.advance(elapsed);
  for (int i = 0; i < steps; ++i) step();
  if (steps > 0 || redraw_) {
    render();
    present();  // waits for the display's next frame when vsync is on
    redraw_ = false;
  }
  return steps;
}

int DesktopApp::play() {
  setPauseInBackground(true);
  rasteriseOnWorkers();
  firstStep();
  renderWhole();  // the first frame waits for its pictures: there is nothing to show before it
  present();
  const double frequency = double(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  clock_.reset();
  while (pumpEvents()) {
    Uint64 now = SDL_GetPerformanceCounter();
    double elapsed = double(now - last) / frequency;
    last = now;
    if (playFrame(elapsed) == 0) {
      if (background_)
        SDL_WaitEventTimeout(nullptr, 250);
      else
        SDL_Delay(1);  // no step due yet (a fast display, or no vsync)
    }
  }
  return 0;
}

int DesktopApp::runFrames() {
  int frames = config_.options.frames;
  for (int i = 0; i < frames; ++i) {
    if (!pumpEvents()) return 0;
    if (i == 0)
      firstStep();
    else
      step();
    render();
    if (i == frames - 1 && !screenshotAtEnd()) return 2;
    present();
    waitForRefresh();
  }
  return 0;
}

int DesktopApp::runScriptFile() {
  const std::string& file = config_.options.script;
  std::string problem;
  std::optional<std::string> text = readScriptFile(file, problem);
  if (!text) {
    say(problem);
    return 2;
  }
  // Each frame of the script is shown: at the display's rate with vsync, else as fast as it goes.
  // The session runs each step itself: its time is what passed since the last frame ended.
  auto frameStart = threadCpuMs();
  session_->setFrameHook([this, &frameStart] {
    if (!pumpEvents()) throw WindowClosed{};
    afterStep();
    countStep(msSince(frameStart));
    if (presented_)
      render();
    else
      renderWhole();
    present();
    waitForRefresh();
    frameStart = threadCpuMs();
  });
  rasteriseOnWorkers();
  try {
    if (!firstScene_.empty()) session_->scene(firstScene_);
    runScript(*session_, *text, std::cout);
  } catch (const SessionError& e) {
    say(file + ":" + e.what());
    return 2;
  } catch (const WindowClosed&) {
    return 0;
  }
  session_->setFrameHook(nullptr);
  renderWhole();
  bool saved = screenshotAtEnd();
  present();
  return saved ? 0 : 2;
}

}  // namespace gu::desktop
