/*
 * Switches the web engine's sandbox off through an environment variable when the effective user is
 * root.
 */
#include "VellumboxApp/Render/WebEngineSandbox.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace vb {

void turnOffWebSandboxForRoot() {
  if (::geteuid() != 0) return;
  static bool said = false;
  ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
  // The variable is set on each call as root; the exchange lets only the first print.
  if (std::exchange(said, true)) return;
  std::fprintf(stderr,
               "%s: running as root, so messages are drawn without the web engine's sandbox "
               "(start it as an ordinary user to keep the sandbox).\n",
               program_invocation_short_name);
}

}  // namespace vb
