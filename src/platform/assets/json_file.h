#pragma once
// Reading JSON content files with located errors and a nesting limit, so a hostile or broken
// file is refused quickly instead of exhausting the stack.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/assets/json_fwd.h"

namespace gu {

inline constexpr int kMaxJsonDepth = 64;

// Whether a syntax error may quote the text where it stopped: not in a file that holds secrets,
// where that text can be an API key.
enum class FaultText { Quoted, Hidden };

// Parses text; `file` names it in errors ("line L, column C: invalid JSON: ..."). Every fault,
// a number too big for a double included, is a LoadError.
Json parseJsonText(const std::string& text, const std::string& file,
                   FaultText faultText = FaultText::Quoted);

// Reads and parses a file from disk. `shownName` is what errors call the file.
Json readJsonFile(const std::string& diskPath, const std::string& shownName,
                  FaultText faultText = FaultText::Quoted);

// Content files are small; past this a file is refused rather than read into memory.
inline constexpr size_t kMaxContentFileBytes = 64u << 20;

// Reads a whole regular file; throws LoadError(shownName, "", "cannot read file (why)") for
// anything else (a folder, a FIFO, a file too large).
std::string readTextFile(const std::string& diskPath, const std::string& shownName);

// What a parse error's message (`Json::exception::what()`) says was wrong, without the text the
// parser last read: "syntax error while parsing value - invalid literal".
std::string parseFaultWithoutText(const std::string& what);

// The value as a whole number within [lo, hi]; nullopt for a fraction, a number out of range
// (18446744073709551615 included, which a plain get<long long> reads as -1) or not a number.
std::optional<long long> wholeNumberIn(const Json& v, long long lo, long long hi);

// Describes a JSON value's type for messages: an integer, a number, a string "x", ...
std::string describeJson(const Json& value);

// Whether text is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF):
// what JSON text must be, and so every key and string the game dumps.
bool isValidUtf8(const std::string& text);

// "line L, column C" of a byte offset in text, for messages.
std::string lineAndColumn(const std::string& text, size_t byteOffset);

// Appends a key or index to a JSON pointer ("/objects" + 7 -> "/objects/7").
std::string pointerJoin(const std::string& base, const std::string& key);
std::string pointerJoin(const std::string& base, size_t index);

}  // namespace gu
