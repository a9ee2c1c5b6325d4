#pragma once
// Named points inside long or destructive operations (a rebuild between its stages, a
// creation before its rename, an import at its finishing step) where tests stop the
// process or hold a thread, so that crash and concurrency tests hit the exact moment
// they mean instead of guessing it with sleeps.
//
// Unused, a point costs one environment look-up and one atomic load; points sit between
// the stages of an operation, never in a loop over messages.
#include <functional>
#include <string_view>

namespace vb::testpoint {

// The environment variable that names the point at which the process kills itself with
// SIGKILL, as a crash or a power cut would stop it.
inline constexpr const char* killVariable = "VB_TEST_KILL_AT";

// Called by the operation at the point `name`: kills the process when killVariable names
// this point, else runs the handler set for the process, if any.
void reach(std::string_view name);

// Sets the handler every point calls (an empty function removes it). For tests only; the
// handler runs on the thread that reached the point, with whatever locks it holds.
void setHandler(std::function<void(std::string_view)> handler);

}  // namespace vb::testpoint
