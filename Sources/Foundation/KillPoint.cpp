#include "Foundation/KillPoint.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>

namespace vb {

void killPoint(std::string_view name) noexcept {
  // Read at every point, not once: a test sets it in a child forked from a process that
  // may have passed kill points before.
  const char* wanted = std::getenv("VB_KILL_POINT");
  if (wanted && name == wanted) ::kill(::getpid(), SIGKILL);
}

}  // namespace vb
