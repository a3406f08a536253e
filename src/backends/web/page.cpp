#include "backends/web/page.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

// clang-format off
EM_JS(char*, gu_js_storage_read, (), {
  var text = Module.web.storage.read();
  if (text === null) return 0;
  var size = lengthBytesUTF8(text) + 1;
  var out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});
EM_JS(int, gu_js_storage_write, (const char* text, size_t size), {
  return Module.web.storage.write(UTF8ToString(text, size)) ? 1 : 0;
});
EM_JS(void, gu_js_storage_set_aside, (const char* text, size_t size), {
  Module.web.storage.setAside(UTF8ToString(text, size));
});
EM_JS(void, gu_js_announce_string, (int id, const char* text, size_t size), {
  Module.web.strings[id] = UTF8ToString(text, size);
});
EM_JS(void, gu_js_reset_strings, (), {
  Module.web.strings.length = 0;
});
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
EM_JS(void, gu_js_vibrate, (int milliseconds), { Module.web.vibrate(milliseconds); });
EM_JS(void, gu_js_open_url, (const char* url, size_t size), {
  Module.web.openUrl(UTF8ToString(url, size));
});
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

std::optional<std::string> storageRead() {
  char* text = gu_js_storage_read();
  if (!text) return std::nullopt;
  std::string out(text);
  std::free(text);
  return out;
}

bool storageWrite(const std::string& text) {
  return gu_js_storage_write(text.data(), text.size()) != 0;
}

void storageSetAside(const std::string& text) {
  gu_js_storage_set_aside(text.data(), text.size());
}

void announceString(int id, const std::string& text) {
  gu_js_announce_string(id, text.data(), text.size());
}

void resetStrings() {
  gu_js_reset_strings();
}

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

bool canVibrate() {
  return gu_js_can_vibrate() != 0;
}
void vibrate(int milliseconds) {
  gu_js_vibrate(milliseconds);
}

void openUrl(const std::string& url) {
  gu_js_open_url(url.data(), url.size());
}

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
