#pragma once
// The scripted-run language (docs/scripted-runs.md): one command a line, played on a session.
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>

#include "session/session.h"

namespace gu {

// Runs a script (the lines of the scripted-run language) on a session. Dumps go to `out`.
// Throws SessionError("LINE: message") for a bad line.
void runScript(Session& session, const std::string& script, std::ostream& out);

// A script is a page of commands; anything this large is not one.
inline constexpr size_t kMaxScriptBytes = 16u << 20;
// The most frames one line (step, wait, hold) may ask for: well over an hour of play.
inline constexpr int kMaxFramesPerLine = 1000000;

// The text of a script file given as --script, which must be a plain file within
// kMaxScriptBytes; nullopt, with the line to print in `problem`, for anything else.
std::optional<std::string> readScriptFile(const std::string& path, std::string& problem);

}  // namespace gu
