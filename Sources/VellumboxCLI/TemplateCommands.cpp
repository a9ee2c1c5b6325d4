// Commands that write documents which do not belong to one archive.
#include <cstdio>

#include "ArchiveStore/Export/ProcedureTemplate.h"
#include "VellumboxCLI/Commands.h"

namespace vb::cli {

// Needs no archive: the only operand is the file to write, and recording where the filled-in
// document is kept is left to the policy command.
Command procedureTemplateCommand() {
  return {{"procedure-template",
           {"<file>"},
           {},
           "Save the template of the procedure documentation.",
           "Writes the template to <file>; an existing file is never replaced.\nFill it in, keep it with the archive and record where it is:\n"
           "  vellumbox policy <archive> --procedure <path or reference>"},
          [](const Arguments& arguments) {
            // No result is examined, so a failed write must arrive as an exception, which skips
            // the message and the success code.
            ProcedureTemplate::write(arguments.operand(0));
            std::printf("Saved the procedure documentation template to %s.\n", arguments.operand(0).c_str());
            return exitSuccess;
          }};
}

}  // namespace vb::cli
