// Commands that record what only people can establish: organisational facts and periodic
// controls with their report.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "ArchiveStore/Compliance/ControlRecords.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "Compliance/Journal/Timestamp.h"
#include "Compliance/ReportLanguage.h"
#include "Foundation/CurlLibrary.h"
#include "Foundation/TestPoint.h"
#include "IMAPKit/IMAPValues.h"
#include "VellumboxCLI/Commands.h"

namespace vb::cli {

namespace {

// "none", or comma-separated http(s) URLs that each name a host. A refused address is
// repeated without its user name and password, whatever characters the password holds.
void checkAuthorities(const std::string& text) {
  // Only the whole text counts as this word; together with anything else it goes through the URL
  // check below.
  if (text == "none") return;
  for (const std::string& url : TimestampDefaults::addresses(text)) {
    const URLWithoutUserInfo split = splittingTypedUserInfo(url);
    const bool scheme = split.address.rfind("https://", 0) == 0 || split.address.rfind("http://", 0) == 0;
    // Blanks are looked for in the address as typed, because one may sit in the part that the
    // split took off. The message shows only the shortened address.
    if (!scheme || !urlHost(split.address) || url.find_first_of(" \t\r\n") != std::string::npos)
      throw UsageError("--timestamp-authority needs http(s) URLs or \"none\", not \"" + split.address + "\"");
  }
}

// The control report's file, checked before the control runs: a control is recorded
// once, so its report must be writable there. Throws UsageError.
std::filesystem::path checkedReportPath(const std::string& given, bool replaces) {
  if (given.empty()) throw UsageError("--report needs a file or a folder");
  const std::filesystem::path reportPath = ControlRecords::reportDestination(given);
  std::error_code error;
  // A bare name such as "report.pdf" has no parent path, so the current folder stands in; an empty
  // path would fail the check for a folder below.
  const std::filesystem::path folder =
      reportPath.has_parent_path() ? reportPath.parent_path() : std::filesystem::path(".");
  if (!std::filesystem::is_directory(folder, error))
    throw UsageError("--report: the folder " + folder.string() + " does not exist");
  // Replacing a device or a pipe would put the report in its place (/dev/null, for root).
  const std::filesystem::file_status status = std::filesystem::symlink_status(reportPath, error);
  // The status is that of the entry itself, not of what a link points to. A link may therefore be
  // replaced, while a directory, a device or a pipe is refused even with --replace.
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
      !std::filesystem::is_symlink(status))
    throw UsageError("--report: " + reportPath.string() + " is not a file, so no report can take its place");
  // A link counts as existing even when its target is gone, so it needs --replace too.
  if (std::filesystem::exists(status) && !replaces)
    throw UsageError("--report: there is already a file at " + reportPath.string() + " (add --replace to replace it)");
  // The report is written as a new file beside its place and renamed: a file made and
  // removed again now shows whether that can be done.
  std::string probe = (folder / ".vellumbox-report-XXXXXX").string();
  // mkostemp writes the name it chose over the X characters in the string, so the string must be
  // modifiable, and the unlink below removes exactly the file that was made.
  const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
  if (fd < 0)
    throw UsageError("--report: no file can be written in the folder " + folder.string() + " (" +
                     std::strerror(errno) + "); nothing was controlled");
  ::close(fd);
  ::unlink(probe.c_str());
  return reportPath;
}

}  // namespace

// Every argument is checked before the archive is opened, so a wrong address or a missing fact
// leaves it untouched. The facts not given stay empty optionals all the way to the recording.
Command policyCommand() {
  return {{"policy",
           {"<archive>"},
           {{"timestamp-authority", "<url>", "RFC 3161 authorities that time-stamp each seal (comma-separated, or none)"},
            {"second-copy", "<description>", "where the second copy of the archive is kept"},
            {"procedure", "<path or reference>", "where the procedure documentation is kept"},
            {"by", "<name>", "who records these facts (default: your login name)"}},
           "Record organisational facts of the archive.",
           "The facts are stored and journalled as recorded by a person; the software cannot\n"
           "verify them. A time-stamping authority applies from the next opening of the archive."},
          [](const Arguments& arguments) {
            const std::string folder = archiveOperand(arguments.operand(0));
            std::optional<std::string> authority = arguments.value("timestamp-authority");
            if (authority) checkAuthorities(*authority);
            std::optional<std::string> secondCopy = arguments.value("second-copy"), procedure = arguments.value("procedure");
            // --by alone is not enough: it says who records, but is no fact to record.
            if (!authority && !secondCopy && !procedure)
              throw UsageError("give at least one of --timestamp-authority, --second-copy, --procedure");
            // loginName() runs even when --by is given, because the argument of value_or is
            // evaluated first; its result is then dropped.
            std::string by = arguments.value("by").value_or(loginName());
            stopIfCancelled();
            MailArchive archive(folder);
            tellInterruptedOperations(archive);
            requireWritable(archive);
            stopIfCancelled();
            // The order here differs from that of the options: second copy, procedure, authority.
            // The three variables have the same type, so the compiler would not notice a swap.
            ControlRecords(archive).recordOrganisationalFact(secondCopy, procedure, authority, by);
            std::printf("Recorded for %s by %s.\n", archive.manifest().name.c_str(), by.c_str());
            archive.close();
            return exitSuccess;
          }};
}

// With --report the control is run and recorded by writeControlReport, otherwise by recordControl;
// both use the same progress function and leave a report whose checks decide the output and the
// exit status.
Command controlCommand() {
  return {{"control",
           {"<archive>"},
           {{"by", "<name>", "who performs the control (required)"},
            {"note", "<text>", "a remark recorded with the control"},
            {"report", "<file or folder>", "also write the control report as a PDF there"},
            {"replace", "", "replace the report file if it exists already"},
            {"role", "<role>", "the signatory's role, printed in the report"},
            {"language", "<language>", "of the report: english, german, french, italian or spanish"}},
           "Run and record a periodic control of the archive.",
           "Verifies the whole archive (every message read back), records who controlled it and\n"
           "when, and journals the result. Exits with 1 when a check failed."},
          [](const Arguments& arguments) {
            const std::string folder = archiveOperand(arguments.operand(0));
            std::optional<std::string> by = arguments.value("by");
            if (!by) throw UsageError("--by is required: a control has to be attributed to somebody");
            // Refuses a name made up only of blanks. Blanks around a real name are not removed.
            if (by->find_first_not_of(" \t\r\n") == std::string::npos)
              throw UsageError("--by needs a name: a control has to be attributed to somebody");
            ReportLanguage language = ReportLanguage::english;
            // Without --language the report is in English; a text that matches no language is
            // refused here, before the control runs.
            if (auto text = arguments.value("language")) {
              auto chosen = fromRaw<ReportLanguage>(*text);
              if (!chosen) throw UsageError("--language needs english, german, french, italian or spanish");
              language = *chosen;
            }
            // The report's place is checked before the control runs and is recorded.
            std::optional<std::filesystem::path> reportPath;
            if (auto to = arguments.value("report")) {
              // The presence of the switch is what counts; it permits the replacement of an
              // existing file and nothing else.
              reportPath = checkedReportPath(*to, arguments.has("replace"));
            } else if (arguments.has("replace")) {
              throw UsageError("--replace only goes with --report");
            }
            stopIfCancelled();
            MailArchive archive(folder);
            tellInterruptedOperations(archive);
            requireWritable(archive);
            ControlRecords records(archive);
            ProgressLine line;
            // Every message read back is a step: SIGINT or SIGTERM ends the control there,
            // before anything is recorded.
            auto progress = [&](const IntegrityProgress& p) {
              testpoint::reach("control-progress");
              // Throws out of the running control, unlike the progress functions of the rebuild,
              // which only inform the token. Cancelled is no std::exception, so the handler below
              // does not mistake it for a failed report.
              stopIfCancelled();
              // Without a known total only the phase is shown; with 12 of 400 done, "  12 of 400"
              // follows it.
              line.show(p.phase.text() + (p.total > 0 ? "  " + std::to_string(p.checked) + " of " + std::to_string(p.total) : ""));
            };
            // These three tell the outcomes apart: the path is set when the file was written, the
            // report once the control is recorded, and the failure text when the control was
            // recorded but its file was not written.
            std::optional<std::filesystem::path> written;
            std::optional<ComplianceReport> report;
            std::optional<std::string> reportFailure;
            if (reportPath) {
              try {
                // The report is handed back through the last argument as well as by the return
                // value, so it can still be there after an exception; the handler relies on this.
                written = records.writeControlReport(*reportPath, *by, arguments.value("role"),
                                                     arguments.value("note"), language, progress, &report);
              } catch (const std::exception& error) {
                // Once recorded, the control stands: what failed is its report alone.
                if (!report) throw;
                reportFailure = IMAPError::lineFor(error);
              }
            } else {
              report = records.recordControl(*by, arguments.value("note"), progress);
            }
            // Comes before the FAILED warnings, which would otherwise continue the progress text
            // on the same line.
            line.finish();
            int failed = 0;
            // Needs a report: recordControl returns one, and an exception from the other route
            // without one has been thrown on.
            for (const ComplianceReport::Check& check : report->checks()) {
              if (check.outcome() != ComplianceReport::Check::Outcome::failed) continue;
              ++failed;
              warn("FAILED " + check.name());
            }
            // Printed also when checks failed, since a control with failures is recorded like any
            // other; the failures show in the count and in the exit status.
            std::printf("Control of %s recorded: %zu checks, %d failed.\n", archive.manifest().name.c_str(),
                        report->checks().size(), failed);
            if (written) std::printf("Report written to %s.\n", written->c_str());
            archive.close();
            // Told only after the result was printed and the archive closed. A missing report file
            // makes the command fail even when no check did.
            if (reportFailure) {
              warn("vellumbox control: the control is recorded, but its report was not written to " +
                   reportPath->string() + ": " + *reportFailure);
              return exitFailure;
            }
            return failed == 0 ? exitSuccess : exitFailure;
          }};
}

}  // namespace vb::cli
