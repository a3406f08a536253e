#pragma once
// What the C++ side asks of the page (web/js/): storage, sound, the string table of the draw
// list, vibration, opening the store page, the browser's language, the console. Each call lands
// in the page's `Module.web` object (the language is read from `navigator` directly).
#include <cstdint>
#include <optional>
#include <string>

namespace gu::web::page {

std::optional<std::u16string> storageRead();
bool storageWrite(const std::string& text);
void storageSetAside();

void announceString(int id, const std::string& text);
void resetStrings();

// A mono clip becomes one of the page's sound buffers; returns its number.
int uploadSound(const int16_t* samples, size_t count, int rate, size_t loopStart, size_t loopEnd,
                bool music);
void soundPlay(int voice, int buffer, bool loop, float volume);
void soundStop(int voice);
void soundPause(int voice);
void soundResume(int voice);
void soundStopAll();
void soundConfigure(float master, float music, bool mute);

// Whether the page offers vibration (a phone's browser with navigator.vibrate), and a buzz.
bool canVibrate();
void vibrate(int milliseconds);

// Whether the page asks for less motion (prefers-reduced-motion: reduce).
bool prefersReducedMotion();
// Tells the page its language (<html lang>) and the canvas's accessible name.
void describe(const std::string& language, const std::string& caption);

void openUrl(const std::string& url);
// The browser's language tag (navigator.language: "ja", "ja-JP", "en-GB"); "" without one.
std::string browserLanguage();
void log(const std::string& line);

// The portal build's adapter (web/js/portal.js): an advert break, rewarded or not (the page
// answers with gu_web_break_done), and whether a floor is being played.
void portalBreak(int id, bool rewarded);
void portalGameplay(bool playing);

}  // namespace gu::web::page
