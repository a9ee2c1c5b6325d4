#pragma once
// Runs a shell command line for the tests that check against an independent tool.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace vb::testing {

// Returns the exit status (-1 when it did not exit normally) and collects its stdout.
inline int runCommand(const std::string& command, std::string* output = nullptr) {
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return -1;
  std::string out;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  int status = ::pclose(pipe);
  if (output) *output = out;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace vb::testing
