#pragma once
// Named points inside long or destructive operations (a rebuild between its stages, a
// creation before its rename, an import at its finishing step, a command-line transfer
// after each copy) where tests stop the process or hold a thread, so that crash,
// cancellation and concurrency tests hit the exact moment they mean instead of guessing
// it with sleeps.
//
// Unused, a point costs two environment look-ups and one atomic load.
#include <functional>
#include <string_view>

namespace vb::testpoint {

// The environment variables that name a point as "<point>" (its first reach) or
// "<point>:<n>" (its n-th reach in this process). At the point named by killVariable the
// process kills itself with SIGKILL, as a crash or a power cut would stop it; at the one
// named by interruptVariable it sends itself SIGINT, as Ctrl-C would.
inline constexpr const char* killVariable = "VB_TEST_KILL_AT";
inline constexpr const char* interruptVariable = "VB_TEST_INTERRUPT_AT";

// Called by the operation at the point `name`: kills or interrupts the process when a
// variable above names this reach, then runs the handler set for the process, if any.
void reach(std::string_view name);

// Sets the handler every point calls (an empty function removes it). For tests only; the
// handler runs on the thread that reached the point, with whatever locks it holds.
void setHandler(std::function<void(std::string_view)> handler);

}  // namespace vb::testpoint
