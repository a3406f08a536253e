// Real SDL mouse and touch events, pushed into the event queue of a window on a small scene,
// reach a button exactly once per tap: quick taps inside one logic step included, and touches
// that SDL also reports as mouse events not twice.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "../support.h"
#include "backends/sdl/desktop_app.h"

namespace gu::desktop {
namespace {

// 360 x 800: the canvas is 360 x 640 with bars of 80 px above and below. The button covers the
// canvas's middle (260 to 460 across, 540 to 740 down): window (130..230, 350..450).
const char* kScene = R"({"objects": [
  {"name": "Canvas", "canvas": true, "children": [
    {"name": "Button", "position": [360, 640], "sprite": {"image": "sprites/box.svg", "size": [200, 200]},
     "button": {"click": "PlaySound.Play"},
     "components": [{"type": "PlaySound", "sound": "sounds/click.json"}]}]}]})";

class DesktopInput : public ::testing::Test {
 protected:
  void SetUp() override {
    assets_.file("scenes/taps.json", kScene)
        .file("sprites/box.svg", test::kSquareSvg)
        .file("sounds/click.json", R"({"wave": "square", "pitch": "C5", "duration": 0.02})");
    DesktopConfig config;
    config.options.assets = assets_.root();
    config.options.scene = "taps";
    config.options.windowWidth = 360;
    config.options.windowHeight = 800;
    config.options.mute = true;
    config.fontPath = GOINGUP_FONT;
    config.fitToDisplay = false;
    app_ = std::make_unique<DesktopApp>(config);
    app_->engine().loadScene("taps");
    app_->pumpEvents();
    app_->step();
    ASSERT_EQ(app_->engine().sceneName(), "taps");
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  void mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(app_->window());
    e.button.which = which;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  // A finger, and the mouse event SDL makes up for the first finger of a real touch (sent
  // before or after the finger's own event).
  void finger(Uint32 type, SDL_FingerID id, float x, float y, bool mouseFirst = true) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = 1;
    auto madeUp = [&] {
      if (id == 0)
        mouse(type == SDL_FINGERDOWN ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, int(x * 360),
              int(y * 800), SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    };
    if (mouseFirst) madeUp();
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    if (!mouseFirst) madeUp();
  }
  void step() {
    app_->pumpEvents();
    app_->step();
  }
  size_t clicks() const { return app_->engine().audio().played().size(); }

  test::TempAssets assets_;
  std::unique_ptr<DesktopApp> app_;
};

struct TapCase {
  const char* name;
  const char* script;  // see run()
  size_t clicks;
};

// In a case's input, D/U: left mouse button down/up on the button; R/r: right button; B/b:
// left button in the bar above the canvas; T/t: finger 0 down/up on the button, with the mouse
// events SDL makes up for it sent first; Q/q: the same with them sent after; F/f: finger 1;
// "|": a logic step. The clicks are counted right after the input, then again after more
// steps, which must add none.
TEST_F(DesktopInput, EachTapReachesTheButtonOnce) {
  const TapCase cases[] = {
      {"mouse press and release in separate steps", "D|U|", 1},
      {"mouse press and release inside one step", "DU|", 1},
      {"two mouse clicks inside one step", "DUDU||", 2},
      {"touch with made-up mouse events first", "T|t|", 1},
      {"touch with made-up mouse events after", "Q|q|", 1},
      {"touch inside one step", "Tt|", 1},
      {"a second finger while the first is down", "T|F|f|t|", 1},
      {"the right mouse button", "R|r|", 0},
      {"a press in the letterbox bar", "B|b|", 0},
  };
  for (const TapCase& c : cases) {
    SCOPED_TRACE(c.name);
    app_->engine().audio().clearPlayed();
    for (const char* s = c.script; *s; ++s) {
      switch (*s) {
        case 'D':
          mouse(SDL_MOUSEBUTTONDOWN, 180, 400);
          break;
        case 'U':
          mouse(SDL_MOUSEBUTTONUP, 182, 401);
          break;
        case 'R':
          mouse(SDL_MOUSEBUTTONDOWN, 180, 400, SDL_BUTTON_RIGHT);
          break;
        case 'r':
          mouse(SDL_MOUSEBUTTONUP, 180, 400, SDL_BUTTON_RIGHT);
          break;
        case 'B':
          mouse(SDL_MOUSEBUTTONDOWN, 180, 40);
          break;
        case 'b':
          mouse(SDL_MOUSEBUTTONUP, 180, 40);
          break;
        case 'T':
          finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f);
          break;
        case 't':
          finger(SDL_FINGERUP, 0, 0.5f, 0.5f);
          break;
        case 'Q':
          finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, false);
          break;
        case 'q':
          finger(SDL_FINGERUP, 0, 0.5f, 0.5f, false);
          break;
        case 'F':
          finger(SDL_FINGERDOWN, 1, 0.45f, 0.5f);
          break;
        case 'f':
          finger(SDL_FINGERUP, 1, 0.45f, 0.5f);
          break;
        case '|':
          step();
          break;
      }
    }
    EXPECT_EQ(clicks(), c.clicks) << "input " << c.script;
    for (int i = 0; i < 5; ++i) step();
    EXPECT_EQ(clicks(), c.clicks) << "input " << c.script << ", then more steps";
  }
}

// A press in the bar above the canvas is no press at all: nothing is held, and moving onto the
// button and letting go there clicks nothing.
TEST_F(DesktopInput, APressInTheLetterboxBarIsNoPress) {
  mouse(SDL_MOUSEBUTTONDOWN, 180, 40);
  step();
  EXPECT_FALSE(app_->engine().pointerHeld());
  mouse(SDL_MOUSEBUTTONUP, 180, 400);
  step();
  EXPECT_FALSE(app_->engine().pointerHeld());
  EXPECT_EQ(clicks(), 0u);
}

TEST_F(DesktopInput, ADragMovesThePointerThroughTheLetterbox) {
  mouse(SDL_MOUSEBUTTONDOWN, 180, 400);
  step();
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = SDL_GetWindowID(app_->window());
  e.motion.state = SDL_BUTTON_LMASK;
  e.motion.x = 90;
  e.motion.y = 120;
  SDL_PushEvent(&e);
  step();
  Vec2 at = app_->engine().pointerPosition();
  EXPECT_NEAR(at.x, 180, 1);  // window (90, 120) is canvas (180, 80)
  EXPECT_NEAR(at.y, 80, 1);
  EXPECT_TRUE(app_->engine().pointerHeld());
  mouse(SDL_MOUSEBUTTONUP, 90, 120);
  step();
  EXPECT_FALSE(app_->engine().pointerHeld());
  EXPECT_EQ(clicks(), 0u) << "released off the button: no click";
}

void windowEvent(SDL_Window* window, Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = SDL_GetWindowID(window);
  e.window.event = what;
  SDL_PushEvent(&e);
}

TEST_F(DesktopInput, PlayingPausesOutOfFocusAndResumesWithoutAJump) {
  app_->setPauseInBackground(true);
  const double frame = 1.0 / 60;
  EXPECT_EQ(app_->playFrame(frame), 1);
  long before = app_->engine().frameCount();

  mouse(SDL_MOUSEBUTTONDOWN, 180, 400);  // held on the button as the window loses focus
  app_->pumpEvents();
  EXPECT_EQ(app_->playFrame(frame), 1);
  ASSERT_TRUE(app_->engine().pointerHeld());
  ++before;
  windowEvent(app_->window(), SDL_WINDOWEVENT_FOCUS_LOST);
  app_->pumpEvents();
  ASSERT_TRUE(app_->inBackground());
  for (int i = 0; i < 10; ++i) EXPECT_EQ(app_->playFrame(0.25), 0) << "a step while away";
  EXPECT_EQ(app_->engine().frameCount(), before);
  if (SdlAudioOut* audio = app_->audio()) {
    EXPECT_TRUE(audio->held()) << "sound plays on while away";
  }

  windowEvent(app_->window(), SDL_WINDOWEVENT_FOCUS_GAINED);
  app_->pumpEvents();
  ASSERT_FALSE(app_->inBackground());
  // The loop measures the whole time away on its first pass back; none of it is caught up.
  EXPECT_EQ(app_->playFrame(2.5), 0);
  EXPECT_EQ(app_->playFrame(frame), 1);
  EXPECT_EQ(app_->playFrame(frame), 1);
  EXPECT_FALSE(app_->engine().pointerHeld()) << "the press held when focus went is let go";
  EXPECT_EQ(clicks(), 0u) << "the interrupted press is not a click";
  if (SdlAudioOut* audio = app_->audio()) {
    EXPECT_FALSE(audio->held());
  }

  windowEvent(app_->window(), SDL_WINDOWEVENT_MINIMIZED);
  app_->pumpEvents();
  EXPECT_TRUE(app_->inBackground()) << "minimised";
  windowEvent(app_->window(), SDL_WINDOWEVENT_RESTORED);
  app_->pumpEvents();
  EXPECT_FALSE(app_->inBackground()) << "restored";
}

}  // namespace
}  // namespace gu::desktop
