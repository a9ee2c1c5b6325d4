#pragma once
// File permissions do not stop root, and the tests run as root. A test of what happens
// when a file may not be read runs that part in a child process that has given up root
// (as the user "nobody"), and gets back the text the child wrote.
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace vb::testing {

inline constexpr uid_t nobodyID = 65534;

// Lets "nobody" enter the scratch folder (made 0700 for root) and read what is in it.
inline void openScratchToOthers(const std::filesystem::path& folder) {
  ::chmod(folder.c_str(), 0755);
}

// The text `work` returns, computed in a child without root; nothing when the child
// failed (it could not give up root, or `work` threw).
inline std::optional<std::string> runUnprivileged(const std::function<std::string()>& work) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(nobodyID) != 0 || ::setuid(nobodyID) != 0))
      ::_exit(2);
    std::string text;
    try {
      text = work();
    } catch (...) {
      ::_exit(3);
    }
    for (std::size_t done = 0; done < text.size();) {
      const ssize_t n = ::write(pipeEnds[1], text.data() + done, text.size() - done);
      if (n <= 0) ::_exit(4);
      done += static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(pipeEnds[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  ::close(pipeEnds[0]);
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return std::nullopt;
  return text;
}

}  // namespace vb::testing
