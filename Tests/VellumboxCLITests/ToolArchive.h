#pragma once
// The archive the tool's tests work on: "Mail", kept under the Swiss rules, sealing every
// 1000 entries, whose own setting asks no time-stamping authority.
#include <filesystem>
#include <memory>

#include "ArchiveStore/Compliance/ControlRecords.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "Compliance/Journal/Timestamp.h"

namespace vb::clitest {

// Creates the archive and gives its ID; it is closed again for the tool to open.
inline std::string createArchive(const std::filesystem::path& path, CompressionEffort effort = CompressionEffort::fast) {
  TimestampDefaults::setAuthorities({});
  RetentionPolicy policy({ComplianceRegime::swissGeBueV}, RetentionClass::businessCorrespondence(),
                         RetentionClass::builtIn(), false, false, 1000);
  std::unique_ptr<MailArchive> archive = MailArchive::create(path, "Mail", policy, effort);
  ControlRecords(*archive).recordOrganisationalFact(std::nullopt, std::nullopt, "none", "test");
  std::string archiveID = archive->manifest().archiveID;
  archive->close();
  return archiveID;
}

}  // namespace vb::clitest
