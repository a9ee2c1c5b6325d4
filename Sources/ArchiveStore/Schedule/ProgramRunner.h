#pragma once
// Runs one program to completion with an argument vector (never through a shell) and
// hands back its exit status and what it wrote. An interface so that the scheduler can be
// tested where no service manager runs.
#include <string>
#include <vector>

namespace vb {

struct ProgramResult {
  // The exit status; -1 when the program could not be started or did not exit normally.
  int status = -1;
  // Standard output and standard error joined, decoded as UTF-8 with invalid bytes replaced.
  std::string output;
  friend bool operator==(const ProgramResult&, const ProgramResult&) = default;
};

class ProgramRunner {
 public:
  virtual ~ProgramRunner() = default;
  // Never throws: a program that cannot be started gives status -1 and the reason as output.
  virtual ProgramResult run(const std::string& program, const std::vector<std::string>& arguments) = 0;
};

// Starts the program with posix_spawn, reads the joined output to its end, then waits for
// the exit, so that a long output cannot stall the program. The child's standard input is
// /dev/null.
class ProcessRunner final : public ProgramRunner {
 public:
  ProgramResult run(const std::string& program, const std::vector<std::string>& arguments) override;
};

}  // namespace vb
