/*
 * Carries out a periodic control of an archive and records it, together with facts that only a
 * person can state. recordControl verifies the archive and writes the outcome to the archive's
 * compliance facts and journal; writeControlReport builds on it, renders the result as a PDF and
 * journals the file's digest. recordOrganisationalFact stores what somebody declares, and
 * timestampAuthority reads one of those values back. Each write goes through
 * MailArchiveInternals::recordComplianceFacts, which takes the values to store and the journal
 * details in one call.
 */
#include "ArchiveStore/Compliance/ControlRecords.h"

#include <algorithm>

#include "ArchiveStore/Compliance/ControlReport.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Core/MailArchiveInternals.h"
#include "Compliance/CodeSignature.h"
#include "Compliance/Journal/Timestamp.h"
#include "Foundation/FileIO.h"
#include "Foundation/ISO8601.h"
#include "Foundation/SHA256.h"
#include "Foundation/Unicode.h"

namespace vb {

ControlError ControlError::nameRequired() {
  return {Kind::nameRequired,
          LocalizedMessage("A control has to be attributed to somebody \u2014 that is what makes it a control.")};
}

ControlError ControlError::couldNotRender() {
  return {Kind::couldNotRender, LocalizedMessage("The control report could not be rendered.")};
}

// The text promises that nothing was recorded, so this has to be thrown before any call to
// recordComplianceFacts.
ControlError ControlError::credentialsNotKept() {
  return {Kind::credentialsNotKept,
          LocalizedMessage("The time-stamping authority\u2019s user name and password could not be put into the "
                           "secret store, and an archive never records them: nothing was recorded. Unlock the "
                           "desktop\u2019s keyring and try again.")};
}

namespace {

// A URL as far as a stored authority text needs to be one: a scheme, a colon and no
// white space or control characters.
bool readsAsURL(std::string_view text) {
  // Rejects a text with nothing before or after the first colon. The test is about form only:
  // localhost:8080 passes, with localhost read as the scheme, while 1a:b fails because a scheme
  // starts with a letter.
  const auto colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon + 1 == text.size()) return false;
  if (!std::isalpha(static_cast<unsigned char>(text[0]))) return false;
  for (std::size_t i = 0; i < colon; ++i) {
    const char c = text[i];
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
  }
  return std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; });
}

}  // namespace

// The cheap refusals come first, so that a read-only archive or a blank name is turned down before
// the verification starts. When the verification throws, no control is recorded. A control that
// finds failures is recorded like any other and returned to the caller, who has to look at the
// checks to learn the outcome.
ComplianceReport ControlRecords::recordControl(const std::string& by, const std::optional<std::string>& note,
                                               const Progress& progress, const CancellationToken& cancel) {
  if (archive_.isReadOnly()) throw ArchiveError::readOnly();
  const std::string name = unicode::trimmed(by);
  if (name.empty()) throw ControlError::nameRequired();

  ComplianceReport report = IntegrityVerifier(archive_).verifyIntegrity(true, progress, cancel);
  const std::string at = iso8601::formatWholeSeconds(Date::now());
  std::vector<std::string> failedNames;
  std::int64_t outstanding = 0;
  for (const ComplianceReport::Check& check : report.checks()) {
    if (check.outcome() == ComplianceReport::Check::Outcome::failed) failedNames.push_back(check.name());
    if (check.outcome() == ComplianceReport::Check::Outcome::outstanding) ++outstanding;
  }
  // Two failed checks named A and B give "A, B". Outstanding checks do not appear in this text: a
  // run with nothing but outstanding ones still reads "no failures", and their number stands in
  // its own field.
  std::string result = "no failures";
  if (!failedNames.empty()) {
    result.clear();
    for (const std::string& failed : failedNames) result += (result.empty() ? "" : ", ") + failed;
  }
  MailArchiveInternals(archive_).recordComplianceFacts({{"last_control_at", at}, {"last_control_by", name}},
                                                       AuditAction::integrityVerified, "periodic-control",
                                                       {{"control", "GeBüV Art. 10 Abs. 1"},
                                                        {"by", name},
                                                        {"at", at},
                                                        {"checks", std::to_string(report.checks().size())},
                                                        {"failed", std::to_string(failedNames.size())},
                                                        {"outstanding", std::to_string(outstanding)},
                                                        {"signed_by", CodeSignature::current().summary()},
                                                        {"messages", std::to_string(report.messageCount())},
                                                        {"result", result},
                                                        {"note", note.value_or("")}});
  return report;
}

// A directory gets a file name made from the day, the first ten characters of the ISO time, so two
// reports on one day share a name. Any other path is taken as the file itself, including one that
// does not exist or cannot be examined, because the error code keeps is_directory from throwing.
std::filesystem::path ControlRecords::reportDestination(const std::filesystem::path& to) {
  std::error_code error;
  if (!std::filesystem::is_directory(to, error)) return to;
  return to / ("control-" + iso8601::formatWholeSeconds(Date::now()).substr(0, 10) + ".pdf");
}

std::filesystem::path ControlRecords::writeControlReport(const std::filesystem::path& to, const std::string& by,
                                                         const std::optional<std::string>& role,
                                                         const std::optional<std::string>& note,
                                                         ReportLanguage language, const Progress& progress,
                                                         std::optional<ComplianceReport>* performed,
                                                         const CancellationToken& cancel) {
  // The control is recorded before the report is rendered, so it stands in the journal even if
  // rendering or writing fails. The caller's copy is filled in at once for the same reason: it is
  // there even when a later step throws.
  const ComplianceReport report = recordControl(by, note, progress, cancel);
  if (performed) *performed = report;
  const ArchiveManifest manifest = archive_.manifest();
  const std::string producer = "Vellumbox \u00b7 " + manifest.name + " \u00b7 " + manifest.archiveID;
  const Bytes pdf = ControlReport::pdf(report, archive_.folder(), ControlReport::Signatory{by, role}, note, language,
                                       producer);
  if (pdf.empty()) throw ControlError::couldNotRender();

  const std::filesystem::path destination = reportDestination(to);
  fileio::writeFileAtomically(destination, pdf, fileio::privateFileMode);
  // Journaled only after the file is written, so the entry never names a report that failed to
  // reach the disk. The digest is taken over the same bytes that were written, and the empty list
  // means that no stored value changes.
  MailArchiveInternals(archive_).recordComplianceFacts(
      {}, AuditAction::integrityVerified, "control-report",
      {{"file", destination.filename().string()},
       {"sha256", sha256Hex(pdf)},
       {"by", by},
       {"language", std::string(rawValue(language))},
       {"note", "the signed copy of this report should carry this digest"}});
  return destination;
}

void ControlRecords::recordOrganisationalFact(const std::optional<std::string>& secondCopy,
                                              const std::optional<std::string>& procedure,
                                              const std::optional<std::string>& timestampAuthority,
                                              const std::string& by) {
  if (archive_.isReadOnly()) throw ArchiveError::readOnly();
  std::optional<std::string> recordedAuthority;
  if (timestampAuthority) {
    // The credentials are dealt with before anything else is collected. From here on only
    // recordedAuthority is used, since the argument may still contain the user name and password
    // that must not enter the archive.
    recordedAuthority = TimestampDefaults::settingWithoutCredentials(*timestampAuthority,
                                                                     TimestampDefaults::credentialStore().get());
    if (!recordedAuthority) throw ControlError::credentialsNotKept();
  }
  std::vector<std::pair<std::string, std::string>> meta;
  AuditEntry::Details details{{"by", by}};
  // An absent value leaves the stored one alone, whereas an empty text is a value and is recorded.
  // The same holds for the procedure below.
  if (secondCopy) {
    meta.emplace_back("second_copy_location", *secondCopy);
    details["second_copy"] = *secondCopy;
  }
  if (procedure) {
    meta.emplace_back("verfahrensdokumentation", *procedure);
    details["procedure"] = *procedure;
  }
  if (recordedAuthority) {
    meta.emplace_back("timestamp_authority", *recordedAuthority);
    details["timestamp_authority"] = *recordedAuthority;
  }
  // With no fact given there is nothing to attribute, so no journal entry is written either.
  if (meta.empty()) return;
  details["note"] = "recorded by a person; the software cannot verify these";
  MailArchiveInternals(archive_).recordComplianceFacts(meta, AuditAction::policyChanged, "organisational", details);
}

// A stored text that does not read as a URL, such as a bare word without a colon, is treated as if
// no authority had been set.
std::optional<std::string> ControlRecords::timestampAuthority() const {
  auto text = archive_.catalog().metaValue("timestamp_authority");
  if (!text || !readsAsURL(*text)) return std::nullopt;
  return text;
}

}  // namespace vb
