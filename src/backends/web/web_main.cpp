// The browser build's entry points, called by the page's script (web/js/game.js).
#include <emscripten/emscripten.h>

#include "backends/web/web_app.h"
#include "state/inisial.h"

namespace {

gu::web::WebApp& app() {
  static gu::web::WebApp instance;
  return instance;
}

}  // namespace

extern "C" {

// The portal build: called before gu_web_start.
EMSCRIPTEN_KEEPALIVE void gu_web_use_portal() {
  app().usePortal();
}

// The portal's advert break `id` is over; watched: to its end (a video's reward is due).
EMSCRIPTEN_KEEPALIVE void gu_web_break_done(int id, int watched) {
  app().breakFinished(id, watched != 0);
}

// 1 when the game runs, 0 when a content file is broken (gu_web_error() says which).
EMSCRIPTEN_KEEPALIVE int gu_web_start(const char* scene) {
  return app().start(scene ? scene : "") ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int gu_web_step(int held, int wentDown, int wentUp, float x, float y) {
  gu::PointerInput pointer;
  pointer.held = held != 0;
  pointer.wentDown = wentDown != 0;
  pointer.wentUp = wentUp != 0;
  pointer.position = {x, y};
  return app().step(pointer) ? 1 : 0;
}

// 1 when the next step changes scene (the page holds it until the scene's content is in).
EMSCRIPTEN_KEEPALIVE int gu_web_scene_pending() {
  return app().scenePending() ? 1 : 0;
}

// After the frame's steps, before its drawing.
EMSCRIPTEN_KEEPALIVE void gu_web_end_frame() {
  app().endFrame();
}

// The encoded draw list; its first number is the item count.
EMSCRIPTEN_KEEPALIVE const float* gu_web_drawing() {
  return app().drawing().data();
}

// Work done ahead while the page is idle: a scene built once, a sound effect rendered.
EMSCRIPTEN_KEEPALIVE void gu_web_prepare_scene(const char* scene) {
  app().prepareScene(scene ? scene : "");
}

EMSCRIPTEN_KEEPALIVE void gu_web_prepare_sound(const char* rel) {
  app().prepareSound(rel ? rel : "");
}

// The browser's back gesture; answers_back says whether the game wants it now.
EMSCRIPTEN_KEEPALIVE void gu_web_back() {
  app().back();
}

EMSCRIPTEN_KEEPALIVE int gu_web_answers_back() {
  return app().answersBack() ? 1 : 0;
}

// A text of the string table in the game's language ("" when it has none).
EMSCRIPTEN_KEEPALIVE const char* gu_web_text(const char* key) {
  static std::string text;
  text = app().text(key ? key : "");
  return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* gu_web_dump() {
  static std::string text;
  text = app().dump();
  return text.c_str();
}

// Sets a field of the game's record by name, as a script's `set` does (tests, bug reports);
// 1 when it was set.
EMSCRIPTEN_KEEPALIVE int gu_web_set(const char* field, const char* value) {
  return field && value && gu::Inisial::setField(field, value) ? 1 : 0;
}

// Four numbers: centre x, y and width, height in canvas pixels; null when nothing is shown.
EMSCRIPTEN_KEEPALIVE const float* gu_web_locate(const char* key, int byTag) {
  static float rect[4];
  auto found = app().locate(key, byTag != 0);
  if (!found) return nullptr;
  rect[0] = found->centre.x;
  rect[1] = found->centre.y;
  rect[2] = found->size.x;
  rect[3] = found->size.y;
  return rect;
}

EMSCRIPTEN_KEEPALIVE const char* gu_web_error() {
  return app().error().c_str();
}

}  // extern "C"

int main() {
  // The page starts the game once its font and first pictures can be had; until then the
  // runtime only waits.
  return 0;
}
