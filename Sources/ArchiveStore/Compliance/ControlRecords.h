#pragma once
// Periodic controls of an archive and the organisational facts only people can establish.
// A control is a deep integrity verification attributed to a named person, recorded in
// the catalog (meta last_control_at, last_control_by) and in the journal; its report can
// be written as a PDF for signing on paper, whose SHA-256 the journal keeps so that the
// signed copy can be matched to the file and the file to the archive. None of these
// operations seals.
#include <filesystem>
#include <optional>
#include <string>

#include "ArchiveStore/Compliance/IntegrityVerifier.h"
#include "Compliance/ComplianceReport.h"
#include "Compliance/ReportLanguage.h"
#include "Foundation/LocalizedMessage.h"

namespace vb {

class MailArchive;

class ControlError : public TranslatableError {
 public:
  enum class Kind { nameRequired, couldNotRender, credentialsNotKept };

  // "A control has to be attributed to somebody — that is what makes it a control."
  static ControlError nameRequired();
  // "The control report could not be rendered."
  static ControlError couldNotRender();
  // A time-stamping authority's user and password could not be put into the secret store.
  static ControlError credentialsNotKept();

  Kind kind() const { return kind_; }
  friend bool operator==(const ControlError& a, const ControlError& b) { return a.kind_ == b.kind_; }

 private:
  ControlError(Kind kind, LocalizedMessage message) : TranslatableError(std::move(message)), kind_(kind) {}
  Kind kind_;
};

class ControlRecords {
 public:
  using Progress = IntegrityVerifier::Progress;

  explicit ControlRecords(MailArchive& archive) : archive_(archive) {}

  // Runs a deep verification, stores the time and the trimmed name, and journals the
  // control ("integrity.verified", subject "periodic-control"). Returns the report.
  // Throws ArchiveError::readOnly and ControlError::nameRequired (a name that is only white
  // space) before verifying anything; the verification's errors (nothing recorded); the
  // catalog's error (nothing journalled) and the journal's error. Cancelling stops the
  // verification with OperationCancelled, recording nothing.
  ComplianceReport recordControl(const std::string& by, const std::optional<std::string>& note,
                                 const Progress& progress = {}, const CancellationToken& cancel = {});

  // Where writeControlReport writes for `to`: into a folder as "control-<UTC date>.pdf"
  // (today's date), otherwise `to` itself.
  static std::filesystem::path reportDestination(const std::filesystem::path& to);

  // Performs a control and writes its PDF report at reportDestination(to), replacing an
  // existing file atomically. Journals the file's
  // name and SHA-256 ("integrity.verified", subject "control-report"). Returns the path
  // written. Throws as recordControl, plus ControlError::couldNotRender and the file's
  // write error (the control itself stays recorded in both cases) and the journal's error.
  // `performed`, when given, receives the control's report as soon as it is recorded.
  // Cancelling stops it as recordControl's does, before anything is recorded or written.
  std::filesystem::path writeControlReport(const std::filesystem::path& to, const std::string& by,
                                           const std::optional<std::string>& role,
                                           const std::optional<std::string>& note, ReportLanguage language,
                                           const Progress& progress = {},
                                           std::optional<ComplianceReport>* performed = nullptr,
                                           const CancellationToken& cancel = {});

  // Stores the facts given (an empty text counts and is stored as such) and journals them
  // as recorded by a person ("policy.changed", subject "organisational"); with no fact
  // given nothing is written. A user and password in an authority's address go to the
  // process's credential store and are never recorded: when they cannot be kept there,
  // ControlError::credentialsNotKept and nothing is written. Throws ArchiveError::readOnly,
  // and the catalog's error
  // (nothing stored or journalled) or the journal's error (the facts stay stored).
  void recordOrganisationalFact(const std::optional<std::string>& secondCopy,
                                const std::optional<std::string>& procedure,
                                const std::optional<std::string>& timestampAuthority, const std::string& by);

  // The recorded time-stamping authority when its text reads as a URL; none otherwise.
  // Never throws.
  std::optional<std::string> timestampAuthority() const;

 private:
  MailArchive& archive_;
};

}  // namespace vb
