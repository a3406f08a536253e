#pragma once
// The scripted-run language (docs/scripted-runs.md): one command a line, played on a session.
#include <ostream>
#include <string>

#include "session/session.h"

namespace gu {

// Runs a script (the lines of the scripted-run language) on a session. Dumps go to `out`.
// Throws SessionError("LINE: message") for a bad line.
void runScript(Session& session, const std::string& script, std::ostream& out);

}  // namespace gu
