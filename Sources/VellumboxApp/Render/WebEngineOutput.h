#pragma once
// Qt WebEngine reports on itself on stderr as it starts and runs: its GL set-up and start
// parameters, Chromium's own log lines, its note that the sandbox is off. None of it is for
// the user of a desktop program, so the application keeps it off stderr, unless the
// environment asks for it: VELLUMBOX_WEB_ENGINE_LOG set to anything, or logging rules or
// Chromium log flags of the user's own.
//
// Call before the QApplication is made: the engine reads its settings when it starts.
namespace vb {

void keepWebEngineOutputOffStderr();

}  // namespace vb
