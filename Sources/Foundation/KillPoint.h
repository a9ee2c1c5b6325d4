#pragma once
// A test hook for crash tests: when the environment variable VB_KILL_POINT names the
// point a write path has reached, the process kills itself with SIGKILL right there. A
// test runs the operation in a child process with the variable set and so stops it
// exactly between two writes, never after a guessed delay. Without the variable (every
// ordinary run) a kill point costs one comparison.
#include <string_view>

namespace vb {

void killPoint(std::string_view name) noexcept;

}  // namespace vb
