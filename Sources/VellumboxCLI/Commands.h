#pragma once
// The tool's commands. Each entry checks its arguments before it opens or changes anything.
#include <functional>
#include <vector>

#include "VellumboxCLI/CommandLine.h"

namespace vb {
class MailArchive;
}

namespace vb::cli {

struct Command {
  CommandSpec spec;
  std::function<int(const Arguments&)> run;
};

// Every command, in the order the tool's help lists them.
const std::vector<Command>& commands();

// The archive folder named by an operand: it must exist and hold an archive manifest.
// Throws UsageError otherwise, and std::runtime_error for a manifest that cannot be read,
// before anything is opened.
std::string archiveOperand(const std::string& operand);
// The first line of a text, control characters escaped.
std::string firstLine(const std::string& text);
// Who records a change when --by is not given: the login name of the user running the tool.
std::string loginName();
// Right after an archive was opened: one line on stderr for each operation a crash had
// interrupted that the opening completed or undid, and one when its search index lacks
// messages or is in an older layout. Before a catalog rebuild, a journal the opening found
// cut is said as what the rebuild does about it, not with the rebuild as its remedy.
void tellInterruptedOperations(const MailArchive& archive, bool beforeRebuild = false);
// Throws, saying why, when the archive opened read-only (a newer format, or a place that
// cannot be written): for commands that change it, before they try.
void requireWritable(const MailArchive& archive);

Command sealCommand();
Command rebuildCommand();
Command mergeKeysCommand();
Command procedureTemplateCommand();
Command uploadCommand();
Command migrateCommand();
Command policyCommand();
Command controlCommand();
Command scheduleCommand();
Command syncCommand();

}  // namespace vb::cli
