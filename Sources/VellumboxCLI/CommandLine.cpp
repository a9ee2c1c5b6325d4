/*
 * Turns the words after a command's name into checked operands and options, builds the help text
 * from the same spec, and carries a stop request from a signal to running work. The handler sets
 * an atomic flag; the watcher thread, or sooner a call of cancellationAsked, passes it to the one
 * shared token, and stopIfCancelled turns it into an exception. No signal reaches the flag until
 * the handlers are installed, and the flag is never reset. Warnings and progress share stderr, so
 * a shown progress line has to be finished before other output.
 */
#include "VellumboxCLI/CommandLine.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <cstdio>
#include <string>

#include "Foundation/Unicode.h"

namespace vb::cli {

Arguments Arguments::parse(const CommandSpec& spec, const std::vector<std::string>& words) {
  Arguments arguments;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (!optionsEnded && word == "--") {
      optionsEnded = true;
      continue;
    }
    // A lone "-" and words such as "-x" are operands; so is every word after a bare "--", which
    // lets an operand begin with two dashes.
    if (optionsEnded || word.size() < 2 || word.compare(0, 2, "--") != 0) {
      if (arguments.operands_.size() >= spec.operands.size())
        throw UsageError("unexpected argument \"" + word + "\"");
      arguments.operands_.push_back(word);
      continue;
    }
    std::string name = word.substr(2), value;
    // Only the first equals sign splits: "--note=a=b" gives the value "a=b". "--note=" gives an
    // empty value and does not take the next word.
    std::size_t equals = name.find('=');
    bool inlineValue = equals != std::string::npos;
    if (inlineValue) {
      value = name.substr(equals + 1);
      name.resize(equals);
    }
    auto option = std::find_if(spec.options.begin(), spec.options.end(),
                               [&](const OptionSpec& o) { return o.name == name; });
    if (option == spec.options.end()) throw UsageError("unknown option --" + name);
    if (arguments.values_.count(name) && !option->repeatable) throw UsageError("--" + name + " is given twice");
    if (option->valueName.empty()) {
      if (inlineValue) throw UsageError("--" + name + " takes no value");
    } else if (!inlineValue) {
      if (i + 1 >= words.size()) throw UsageError("--" + name + " needs " + option->valueName);
      // Advances the loop's own index, so the value is not read again as a word. It is taken as it
      // stands, even when it begins with dashes.
      value = words[++i];
    }
    // A switch stores an empty string, which is what lets has() find it.
    arguments.values_[name].push_back(value);
  }
  // The number of operands given is also the index of the first missing one: merge-keys with one
  // operand reports "missing <backup>".
  if (arguments.operands_.size() < spec.operands.size())
    throw UsageError("missing " + spec.operands[arguments.operands_.size()]);
  return arguments;
}

std::optional<std::string> Arguments::value(std::string_view option) const {
  auto found = values_.find(option);
  if (found == values_.end()) return std::nullopt;
  // The list has at least one entry, because parse creates it only together with a value.
  return found->second.back();
}

std::vector<std::string> Arguments::values(std::string_view option) const {
  auto found = values_.find(option);
  return found == values_.end() ? std::vector<std::string>{} : found->second;
}

bool Arguments::has(std::string_view option) const { return values_.find(option) != values_.end(); }

std::string helpText(const CommandSpec& spec) {
  std::string text = "Usage: vellumbox " + spec.name;
  for (const std::string& operand : spec.operands) text += " " + operand;
  if (!spec.options.empty()) text += " [options]";
  text += "\n\n" + spec.summary + "\n";
  if (!spec.details.empty()) text += "\n" + spec.details + "\n";
  if (!spec.options.empty()) {
    text += "\nOptions:\n";
    for (const OptionSpec& option : spec.options) {
      std::string left = "  --" + option.name + (option.valueName.empty() ? "" : " " + option.valueName);
      // Help starts at column 32. "  --timestamp-authority <url>" has 29 characters and is padded;
      // "  --procedure <path or reference>" has 33, so its help goes on the next line.
      if (left.size() < 32) left.resize(32, ' ');
      else left += "\n" + std::string(32, ' ');
      text += left + option.help + "\n";
    }
  }
  return text;
}

const CancellationToken& cancellation() {
  // Never destroyed: the watcher thread below may pass a signal on while the process exits.
  static const CancellationToken* const token = new CancellationToken;
  return *token;
}

namespace {
// A signal handler may only store a lock-free atomic; a watcher thread passes it on to
// the token, whose cancel() takes a lock.
std::atomic<bool> cancellationRequested{false};
extern "C" void requestCancellation(int) { cancellationRequested.store(true); }
}  // namespace

bool cancellationAsked() {
  if (cancellationRequested.load()) cancellation().cancel();
  return cancellation().isCancelled();
}

void stopIfCancelled() {
  if (cancellationAsked()) throw Cancelled();
}

void reportCancelled() { std::fprintf(stderr, "Cancelled.\n"); }

void warn(const std::string& line) {
  // Lines carry names from servers and files: a NUL would end them early, an escape
  // sequence would reach the terminal.
  const std::string shown = unicode::withVisibleControls(line, true) + "\n";
  std::fwrite(shown.data(), 1, shown.size(), stderr);
}

void installCancellationHandlers() {
  // Zeroed flags leave out SA_RESTART, so a blocking system call that a signal interrupts may
  // return EINTR.
  struct sigaction action {};
  action.sa_handler = requestCancellation;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  // Detached because the loop ends only after a signal; joining it would keep a normal exit
  // waiting.
  std::thread([] {
    while (!cancellationRequested.load()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    cancellation().cancel();
  }).detach();
}

ProgressLine::ProgressLine() : terminal_(::isatty(STDERR_FILENO) == 1) {}

ProgressLine::~ProgressLine() { finish(); }

void ProgressLine::show(const std::string& text) {
  if (!terminal_) return;
  // Returns to the first column and clears the line, so a shorter text leaves nothing of a longer
  // one.
  std::fprintf(stderr, "\r\033[K%s", text.c_str());
  std::fflush(stderr);
  shown_ = true;
}

// May be called repeatedly: the flag is cleared, so the destructor adds no second line break after
// an explicit call.
void ProgressLine::finish() {
  if (!shown_) return;
  std::fprintf(stderr, "\n");
  std::fflush(stderr);
  shown_ = false;
}

}  // namespace vb::cli
