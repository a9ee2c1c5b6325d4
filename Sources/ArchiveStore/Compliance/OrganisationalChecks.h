#pragma once
// The checks of the Swiss regime that rest on facts a person has to establish or record:
// trusted time stamps on the seals, continuous capture, the publisher's identity, a
// second copy, the procedure documentation and a periodic control. The software checks
// that a fact was recorded, never that it is true; what a person still has to do ends
// "outstanding" with a remedy naming the command that records it.
#include <filesystem>
#include <vector>

#include "Compliance/ComplianceReport.h"
#include "Foundation/Date.h"

namespace vb {

class MailArchive;

class OrganisationalChecks {
 public:
  // A control counts as recent for this long (365 days).
  static constexpr double controlValidity = 31536000;

  // `now` decides the age of the last control and of the last scheduled collection.
  explicit OrganisationalChecks(const MailArchive& archive, Date now = Date::now()) : archive_(archive), now_(now) {}

  // Always the six checks, in a fixed order. Never throws: an unreadable fact counts as
  // not recorded.
  std::vector<ComplianceReport::Check> swissOrganisationalChecks() const;

  // Whether every "*.pack" file in the folder has its recovery index ("*.idx") beside it;
  // true for an empty or unreadable folder. Never throws.
  static bool recoveryIndexCoverage(const std::filesystem::path& packsFolder);

 private:
  ComplianceReport::Check trustedTimestamps() const;
  ComplianceReport::Check continuousCapture() const;
  ComplianceReport::Check publisherIdentity() const;
  ComplianceReport::Check recordedFact(std::string_view meta, bool secondCopy) const;
  ComplianceReport::Check periodicControl() const;

  const MailArchive& archive_;
  Date now_;
};

}  // namespace vb
