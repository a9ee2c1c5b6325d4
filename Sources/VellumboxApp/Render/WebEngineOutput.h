#pragma once
// Qt WebEngine reports on itself on stderr as it starts and runs: its GL set-up and start
// parameters, Chromium's own log lines, its note that the sandbox is off. None of it is for
// the user of a desktop program, and neither are the console lines of our pages saying that
// their content policy refused a load (the blocking of remote content at work; other
// console lines, real errors among them, still reach stderr). The application keeps all
// this off stderr, unless the
// environment asks for it: VELLUMBOX_WEB_ENGINE_LOG set to anything, or logging rules or
// Chromium log flags of the user's own.
//
// Call before the QApplication is made: the engine reads its settings when it starts.
namespace vb {

void keepWebEngineOutputOffStderr();

}  // namespace vb
