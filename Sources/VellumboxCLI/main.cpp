// vellumbox: the command-line tool of the archive engine.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "ArchiveStore/Core/ArchiveManifest.h"
#include "Foundation/Log.h"
#include "IMAPKit/IMAPValues.h"
#include "SyncEngine/SignIn/TimestampCredentials.h"
#include "VellumboxCLI/Commands.h"

namespace vb::cli {

// The list is built on the first call and lives until the process ends, so the pointers find()
// hands out stay valid. Its order is the order of the commands in the general help.
const std::vector<Command>& commands() {
  static const std::vector<Command> all{sealCommand(),     rebuildCommand(), mergeKeysCommand(), policyCommand(),
                                        controlCommand(),
                                        procedureTemplateCommand(), scheduleCommand(), syncCommand(),
                                        uploadCommand(),   migrateCommand()};
  return all;
}

namespace {

// The caller picks the stream: stdout when help was asked for, stderr when the command was
// missing.
void printToolHelp(std::FILE* to) {
  std::fprintf(to, "Usage: vellumbox <command> [arguments]\n\nCommands:\n");
  for (const Command& command : commands()) {
    std::string name = "  " + command.spec.name;
    // Pads the name so the summaries line up at column 24. With the two leading spaces that leaves
    // 22 characters for the name; resize would cut a longer one.
    name.resize(24, ' ');
    std::fprintf(to, "%s%s\n", name.c_str(), command.spec.summary.c_str());
  }
  std::fprintf(to, "\nRun \"vellumbox <command> --help\" for a command's arguments, \"vellumbox --version\" for the\n"
                   "version.\n");
}

// Matches the whole name, case included, and returns null for an unknown command.
const Command* find(const std::string& name) {
  for (const Command& command : commands())
    if (command.spec.name == name) return &command;
  return nullptr;
}

int run(const std::vector<std::string>& words) {
  if (words.empty()) {
    printToolHelp(stderr);
    return exitUsage;
  }
  if (words[0] == "--version" || words[0] == "-V") {
    std::printf("vellumbox %s (archive format %lld)\n", VB_VERSION,
                static_cast<long long>(ArchiveManifest::currentFormatVersion));
    return exitSuccess;
  }
  if (words[0] == "--help" || words[0] == "-h" || words[0] == "help") {
    // An unknown name after "help" is no error: control falls through to the general help and
    // still exits with success.
    if (words.size() >= 2 && words[0] == "help") {
      if (const Command* command = find(words[1])) {
        std::printf("%s", helpText(command->spec).c_str());
        return exitSuccess;
      }
    }
    printToolHelp(stdout);
    return exitSuccess;
  }
  const Command* command = find(words[0]);
  if (!command) {
    std::fprintf(stderr, "vellumbox: unknown command \"%s\" (see vellumbox --help)\n", words[0].c_str());
    return exitUsage;
  }
  std::vector<std::string> rest(words.begin() + 1, words.end());
  // Looks for a help request before parsing, so help appears even when the other arguments would
  // be refused. Words after "--" are not searched.
  for (const std::string& word : rest) {
    if (word == "--") break;
    if (word == "--help" || word == "-h") {
      std::printf("%s", helpText(command->spec).c_str());
      return exitSuccess;
    }
  }
  // The first matching handler wins, so the two specific ones must stay ahead of std::exception.
  try {
    Arguments arguments = Arguments::parse(command->spec, rest);
    return command->run(arguments);
  } catch (const UsageError& error) {
    std::fprintf(stderr, "vellumbox %s: %s (see vellumbox %s --help)\n", command->spec.name.c_str(),
                 log::oneLine(error.what()).c_str(), command->spec.name.c_str());
    return exitUsage;
  } catch (const Cancelled&) {
    reportCancelled();
    return exitCancelled;
  } catch (const std::exception& error) {
    warn("vellumbox " + command->spec.name + ": " + IMAPError::lineFor(error));
    return exitFailure;
  }
}

}  // namespace
}  // namespace vb::cli

// fontconfig keeps its font lists until the process ends; in sanitizer builds the leak
// checker would report them after every control report the tool typesets.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

int main(int argc, char** argv) {
  // Comes before run(), so the handlers are in place before a command starts.
  vb::cli::installCancellationHandlers();
  vb::SecretStoreTimestampCredentials::useSecretService();
  return vb::cli::run(std::vector<std::string>(argv + 1, argv + argc));
}
