/*
 * Bridges C++ to the page's JavaScript: each EM_JS block defines a function whose body runs in the
 * page, and the functions in `gu::web::page` wrap them in C++ types. Strings cross as a pointer
 * and a byte count, and flags as 0 or 1, turned back into booleans where the page is called. Text
 * coming back is written into a block from `_malloc`, which the C++ wrapper copies and then frees.
 * Most calls go straight to `Module.web`, so the page must have set that object up first.
 */
#include "backends/web/page.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

// clang-format off
// The kept text crosses as its UTF-16 code units and their count, every one as it is: a C string
// would end at a NUL, and a conversion to UTF-8 here would mend or mangle a lone surrogate.
EM_JS(uint16_t*, gu_js_storage_read, (size_t* count), {
  var text = Module.web.storage.read();
  if (text === null) return 0;
  var out = _malloc(text.length * 2 + 2);
  if (!out) return 0;
  for (var i = 0; i < text.length; ++i) HEAPU16[(out >> 1) + i] = text.charCodeAt(i);
  HEAPU32[count >> 2] = text.length;
  return out;
});
EM_JS(int, gu_js_storage_write, (const char* text, size_t size), {
  return Module.web.storage.write(UTF8ToString(text, size)) ? 1 : 0;
});
EM_JS(void, gu_js_storage_set_aside, (), { Module.web.storage.setAside(); });
// The id is the index into the page's array, so announcing an id again replaces its text.
EM_JS(void, gu_js_announce_string, (int id, const char* text, size_t size), {
  Module.web.strings[id] = UTF8ToString(text, size);
});
// Emptied in place rather than replaced, so page code that holds on to this array sees it emptied
// too.
EM_JS(void, gu_js_reset_strings, (), {
  Module.web.strings.length = 0;
});
// HEAP16 is indexed in 16-bit units, so the byte address is halved: address 4096 is element 2048.
// `subarray` gives the page a view of the wasm heap, not a copy, so the view shows whatever that
// memory holds later.
EM_JS(int, gu_js_upload_sound, (const int16_t* samples, size_t count, int rate, size_t loopStart,
                                size_t loopEnd, int music), {
  var first = samples >> 1;
  return Module.web.sound.upload(HEAP16.subarray(first, first + count), rate, loopStart, loopEnd,
                                 music !== 0);
});
EM_JS(void, gu_js_sound_play, (int voice, int buffer, int loop, float volume), {
  Module.web.sound.play(voice, buffer, loop !== 0, volume);
});
EM_JS(void, gu_js_sound_stop, (int voice), { Module.web.sound.stop(voice); });
EM_JS(void, gu_js_sound_pause, (int voice), { Module.web.sound.pause(voice); });
EM_JS(void, gu_js_sound_resume, (int voice), { Module.web.sound.resume(voice); });
EM_JS(void, gu_js_sound_stop_all, (), { Module.web.sound.stopAll(); });
EM_JS(void, gu_js_sound_configure, (float master, float music, int mute), {
  Module.web.sound.configure(master, music, mute !== 0);
});
EM_JS(int, gu_js_can_vibrate, (), { return Module.web.vibrate ? 1 : 0; });
// Calls the page's function without looking whether it is there; ask `canVibrate` first.
EM_JS(void, gu_js_vibrate, (int milliseconds), { Module.web.vibrate(milliseconds); });
// A browser without `matchMedia` counts as not asking for less motion.
EM_JS(int, gu_js_prefers_reduced_motion, (), {
  return typeof matchMedia === "function" && matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0;
});
// The language is set even when the page has no element with the id `game`; only the label is
// skipped then.
EM_JS(void, gu_js_describe, (const char* language, size_t languageSize, const char* caption, size_t captionSize), {
  document.documentElement.lang = UTF8ToString(language, languageSize);
  var canvas = document.getElementById("game");
  if (canvas) canvas.setAttribute("aria-label", UTF8ToString(caption, captionSize));
});
EM_JS(void, gu_js_open_url, (const char* url, size_t size), {
  Module.web.openUrl(UTF8ToString(url, size));
});
// One byte more than the tag for the closing NUL, which `stringToUTF8` counts within its size:
// "ja-JP" is 5 bytes and gets 6.
EM_JS(char*, gu_js_browser_language, (), {
  var tag = (typeof navigator !== "undefined" && navigator.language) || "";
  var size = lengthBytesUTF8(tag) + 1;
  var out = _malloc(size);
  stringToUTF8(tag, out, size);
  return out;
});
EM_JS(void, gu_js_log, (const char* line, size_t size), {
  console.log("goingup: " + UTF8ToString(line, size));
});
EM_JS(void, gu_js_portal_break, (int id, int rewarded), { Module.web.portalBreak(id, !!rewarded); });
EM_JS(void, gu_js_portal_gameplay, (int playing), { Module.web.portalGameplay(!!playing); });
// clang-format on

namespace gu::web::page {

// Null means no text was kept or there was no memory for it. An empty text is told apart from
// that, as its block still has 2 bytes and a count of 0, and it comes back as an empty string
// rather than nullopt.
std::optional<std::u16string> storageRead() {
  size_t count = 0;
  uint16_t* units = gu_js_storage_read(&count);
  if (!units) return std::nullopt;
  std::u16string out(units, units + count);
  std::free(units);
  return out;
}

bool storageWrite(const std::string& text) {
  return gu_js_storage_write(text.data(), text.size()) != 0;
}

void storageSetAside() {
  gu_js_storage_set_aside();
}

void announceString(int id, const std::string& text) {
  gu_js_announce_string(id, text.data(), text.size());
}

void resetStrings() {
  gu_js_reset_strings();
}

// The number returned is what `soundPlay` takes as `buffer`; `voice` there is a separate number
// that stop, pause and resume go by.
int uploadSound(const int16_t* samples, size_t count, int rate, size_t loopStart, size_t loopEnd,
                bool music) {
  return gu_js_upload_sound(samples, count, rate, loopStart, loopEnd, music ? 1 : 0);
}

void soundPlay(int voice, int buffer, bool loop, float volume) {
  gu_js_sound_play(voice, buffer, loop ? 1 : 0, volume);
}
void soundStop(int voice) {
  gu_js_sound_stop(voice);
}
void soundPause(int voice) {
  gu_js_sound_pause(voice);
}
void soundResume(int voice) {
  gu_js_sound_resume(voice);
}
void soundStopAll() {
  gu_js_sound_stop_all();
}
void soundConfigure(float master, float music, bool mute) {
  gu_js_sound_configure(master, music, mute ? 1 : 0);
}

bool prefersReducedMotion() {
  return gu_js_prefers_reduced_motion() != 0;
}
void describe(const std::string& language, const std::string& caption) {
  gu_js_describe(language.data(), language.size(), caption.data(), caption.size());
}

bool canVibrate() {
  return gu_js_can_vibrate() != 0;
}
void vibrate(int milliseconds) {
  gu_js_vibrate(milliseconds);
}

void openUrl(const std::string& url) {
  gu_js_open_url(url.data(), url.size());
}

// The tag is copied into `out` before its block is freed, so the caller owns nothing from the
// JavaScript side.
std::string browserLanguage() {
  char* tag = gu_js_browser_language();
  std::string out(tag ? tag : "");
  std::free(tag);
  return out;
}

void log(const std::string& line) {
  gu_js_log(line.data(), line.size());
}

void portalBreak(int id, bool rewarded) {
  gu_js_portal_break(id, rewarded ? 1 : 0);
}
void portalGameplay(bool playing) {
  gu_js_portal_gameplay(playing ? 1 : 0);
}

}  // namespace gu::web::page
