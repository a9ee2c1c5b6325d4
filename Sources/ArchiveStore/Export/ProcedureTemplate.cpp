/*
 * Carries a fill-in Markdown form inside the program and saves it to a path the caller chooses,
 * without ever replacing what is there. The write step fetches the text, looks at the destination,
 * and then creates the file exclusively. Both the look and the create report an occupied path with
 * the same error, so a caller handles one case whichever of them notices.
 */
#include "ArchiveStore/Export/ProcedureTemplate.h"

#include "Foundation/FileIO.h"

namespace vb::ProcedureTemplate {
namespace {

// A raw string, so quotes, backticks and backslashes need no escaping; it ends only at a closing
// parenthesis followed by TEMPLATE and a quote. The heading starts right after the opening
// parenthesis, so the saved file has no blank first line. The text names the policy command and
// archive.json, and has to follow if either is renamed.
constexpr std::string_view templateText = R"TEMPLATE(# Verfahrensdokumentation – E-Mail-Archivierung / Procedure documentation – e-mail archiving

Fill in every section, date and sign the document, keep it with the archive and record
where it is kept: `vellumbox policy <archive> --procedure <path or reference>`.
Review it whenever the procedure, the people or the systems change.

## 1. General description

- Firm, address, register number:
- Scope: which mailboxes, accounts and mail servers are archived, and why:
- Applicable rules (GeBüV, GoBD, GDPR, SEC 17a-4 …) and the retention periods applied:
- Archive name and archive ID (shown in the archive's `archive.json`):
- Owner of the procedure (name, role):
- Date of this version, previous versions:

## 2. User documentation

- Who collects mail into the archive, how often, and from which sources:
- Who may search, read and export archived mail; how access is granted and withdrawn:
- How a legal hold is placed and released, and who decides:
- How requests for erasure (data subjects) are reviewed, approved and carried out:
- How expired mail is reviewed and disposed of, and who approves:

## 3. Technical system documentation

- Computer, operating system and storage that hold the archive (location, encryption):
- Program version and how updates are tested and installed:
- Compression effort, per-message encryption, time-stamping authority in use:
- Where the archive's keys are kept and who can reach them:
- Scheduled collection (timer, times) and where its logs are written:

## 4. Operational documentation

- Backups: the second copy, its medium and place, how often it is refreshed:
- Restore tests: when they were done, by whom, with what result:
- Periodic controls (integrity verification and control record): interval, person responsible:
- Handling of errors and incidents (failed collections, damaged files), and who is told:
- What happens when the archive is moved to new hardware or a new program:

## 5. Internal control system

- Separation of duties (who operates, who controls):
- How the results of controls are recorded and kept:
- Where this documentation and its earlier versions are kept:

## Approval

| Role | Name | Date | Signature |
|---|---|---|---|
| Prepared by | | | |
| Approved by | | | |
)TEMPLATE";

}  // namespace

// Each call returns a copy of its own, which the caller may change freely.
std::optional<std::string> text() { return std::string(templateText); }

TemplateError TemplateError::exists(const std::filesystem::path& path) {
  TemplateError error(
      LocalizedMessage("There is already a file at %@. Choose another name; the template never replaces a file.",
                       path.string()),
      Kind::exists);
  // The private constructor takes only the message and the kind, so the path is added afterwards,
  // for callers that need it apart from the message text.
  error.path = path;
  return error;
}

// Leaves `path` empty, since no destination is involved in this failure.
TemplateError TemplateError::unavailable() {
  return TemplateError(LocalizedMessage("This copy of Vellumbox does not contain the template."), Kind::unavailable);
}

void write(const std::filesystem::path& destination) {
  std::optional<std::string> content = text();
  if (!content) throw TemplateError::unavailable();
  // A place that cannot be looked at (a folder that cannot be entered, a file named as a
  // folder) holds no file: the write below says why it fails.
  std::error_code ec;
  // Looks at the entry itself and does not follow a link. A link to a missing target therefore
  // counts as existing, where a check that follows links would report nothing there.
  const std::filesystem::file_status status = std::filesystem::symlink_status(destination, ec);
  // Every kind of entry counts, folders included. A missing file passes whether or not the library
  // also sets `ec` for it.
  if (!ec && status.type() != std::filesystem::file_type::not_found) throw TemplateError::exists(destination);
  // The exclusive create also refuses a file that appeared since the check above.
  if (!fileio::createFileExclusively(destination, *content)) throw TemplateError::exists(destination);
}

}  // namespace vb::ProcedureTemplate
