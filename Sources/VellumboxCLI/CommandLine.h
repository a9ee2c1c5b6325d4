#pragma once
// Arguments, output and cancellation shared by the tool's commands. Every argument is
// checked before a command opens anything; a usage error is one line on stderr and exit
// status 2, a failed operation one line on stderr and status 1, a command cut short by
// SIGINT or SIGTERM "Cancelled." on stderr and status 130. Results go to stdout;
// progress and warnings to stderr.
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Foundation/CancellationToken.h"

namespace vb::cli {

inline constexpr int exitSuccess = 0;
inline constexpr int exitFailure = 1;
inline constexpr int exitUsage = 2;
inline constexpr int exitCancelled = 130;  // as a shell reports a command ended by SIGINT

// A mistake in how the tool was called: nothing has been changed.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct OptionSpec {
  std::string name;        // without the leading "--"
  std::string valueName;   // empty: a switch without a value
  std::string help;
  bool repeatable = false;  // may be given more than once; every value is kept
};

struct CommandSpec {
  std::string name;
  std::vector<std::string> operands;  // names of the required positional arguments
  std::vector<OptionSpec> options;
  std::string summary;
  std::string details;  // further lines of help, may be empty
};

// What a command was given, checked against its spec.
class Arguments {
 public:
  // Throws UsageError for an unknown option, a missing or surplus operand, a missing option
  // value or an option given twice.
  static Arguments parse(const CommandSpec& spec, const std::vector<std::string>& words);

  const std::string& operand(std::size_t index) const { return operands_.at(index); }
  // The (last) value of an option, or nothing when it was not given.
  std::optional<std::string> value(std::string_view option) const;
  // Every value of a repeatable option, in the order given.
  std::vector<std::string> values(std::string_view option) const;
  bool has(std::string_view option) const;
  bool empty() const { return values_.empty(); }

 private:
  std::vector<std::string> operands_;
  std::map<std::string, std::vector<std::string>, std::less<>> values_;
};

std::string helpText(const CommandSpec& spec);

// Cancelled within a tenth of a second of SIGINT or SIGTERM once the handlers are
// installed; long commands hand it to the operation they run.
const CancellationToken& cancellation();
// Whether SIGINT or SIGTERM arrived. A signal that arrived is passed on to the token at
// once (without this call, the token follows within a tenth of a second), so that a
// progress report asking it stops the operation at its next check.
bool cancellationAsked();
void installCancellationHandlers();

// Thrown between the steps of a command once cancellation was asked for: what is done
// stays done, nothing further is started.
// Deliberately no std::exception: the engine's handlers that turn a failed step into a
// finding (catch std::exception) must let it through.
struct Cancelled {};
// Throws Cancelled when SIGINT or SIGTERM arrived.
void stopIfCancelled();
// "Cancelled." on stderr.
void reportCancelled();
// A warning line on stderr, control characters shown as visible symbols.
void warn(const std::string& line);

// Progress for people on stderr: rewritten in place on a terminal, silent when stderr is
// not one.
class ProgressLine {
 public:
  ProgressLine();
  ~ProgressLine();
  void show(const std::string& text);
  void finish();

 private:
  bool terminal_;
  bool shown_ = false;
};

}  // namespace vb::cli
