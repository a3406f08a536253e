#pragma once
// Reading JSON content files with located errors and a nesting limit, so a hostile or broken
// file is refused quickly instead of exhausting the stack.
#include <nlohmann/json.hpp>
#include <string>

namespace gu {

using Json = nlohmann::json;

inline constexpr int kMaxJsonDepth = 64;

// Parses text; `file` names it in errors ("line L, column C: invalid JSON: ...").
Json parseJsonText(const std::string& text, const std::string& file);

// Reads and parses a file from disk. `shownName` is what errors call the file.
Json readJsonFile(const std::string& diskPath, const std::string& shownName);

// Reads a whole file; throws LoadError(shownName, "", "cannot read file") on failure.
std::string readTextFile(const std::string& diskPath, const std::string& shownName);

// Describes a JSON value's type for messages: an integer, a number, a string "x", ...
std::string describeJson(const Json& value);

// "line L, column C" of a byte offset in text, for messages.
std::string lineAndColumn(const std::string& text, size_t byteOffset);

// Appends a key or index to a JSON pointer ("/objects" + 7 -> "/objects/7").
std::string pointerJoin(const std::string& base, const std::string& key);
std::string pointerJoin(const std::string& base, size_t index);

}  // namespace gu
