#include "Compliance/ComplianceReport.h"

#include <algorithm>

namespace vb {

using Outcome = ComplianceReport::Check::Outcome;

std::string_view rawValue(Outcome outcome) {
  switch (outcome) {
    case Outcome::passed: return "passed";
    case Outcome::failed: return "failed";
    case Outcome::outstanding: return "outstanding";
  }
  return "failed";
}

template <>
std::optional<Outcome> fromRaw<Outcome>(std::string_view text) {
  for (Outcome o : {Outcome::passed, Outcome::failed, Outcome::outstanding})
    if (rawValue(o) == text) return o;
  return std::nullopt;
}

// --- checks

ComplianceReport::Check::Check(std::string name, Outcome outcome, Finding finding,
                               std::optional<std::string> authority, std::optional<std::string> remedy)
    : name_(std::move(name)),
      outcome_(outcome),
      detail_(finding.english()),
      authority_(std::move(authority)),
      remedy_(std::move(remedy)),
      finding_(std::move(finding)) {}

ComplianceReport::Check::Check(std::string name, bool passed, Finding finding, std::optional<std::string> authority,
                               std::optional<std::string> remedy)
    : Check(std::move(name), passed ? Outcome::passed : Outcome::failed, std::move(finding), std::move(authority),
            std::move(remedy)) {}

ComplianceReport::Check::Check(std::string name, Outcome outcome, std::string detail,
                               std::optional<std::string> authority, std::optional<std::string> remedy)
    : name_(std::move(name)),
      outcome_(outcome),
      detail_(std::move(detail)),
      authority_(std::move(authority)),
      remedy_(std::move(remedy)) {}

ComplianceReport::Check::Check(std::string name, bool passed, std::string detail,
                               std::optional<std::string> authority, std::optional<std::string> remedy)
    : Check(std::move(name), passed ? Outcome::passed : Outcome::failed, std::move(detail), std::move(authority),
            std::move(remedy)) {}

std::string ComplianceReport::Check::detail(ReportLanguage language) const {
  return finding_ ? finding_->text(language) : detail_;
}

std::string ComplianceReport::Check::name(ReportLanguage language) const { return localisedName(name_, language); }

std::optional<std::string> ComplianceReport::Check::remedy(ReportLanguage language) const {
  if (!remedy_) return std::nullopt;
  return localisedRemedy(name_, *remedy_, language);
}

// --- reports

ComplianceReport::ComplianceReport(std::string archiveName, std::string archiveID, Date generatedAt,
                                   std::vector<std::string> regimes, std::int64_t messageCount,
                                   std::int64_t attachmentCount, std::int64_t originalBytes, std::int64_t storedBytes,
                                   std::vector<Check> checks, std::string chainHead,
                                   std::optional<ChainSeal> latestSeal, std::optional<std::string> publicKeyFingerprint,
                                   std::vector<LegalHold> activeHolds, std::int64_t expiringWithin90Days)
    : archiveName_(std::move(archiveName)),
      archiveID_(std::move(archiveID)),
      generatedAt_(generatedAt),
      regimes_(std::move(regimes)),
      messageCount_(messageCount),
      attachmentCount_(attachmentCount),
      originalBytes_(originalBytes),
      storedBytes_(storedBytes),
      checks_(std::move(checks)),
      chainHead_(std::move(chainHead)),
      latestSeal_(std::move(latestSeal)),
      publicKeyFingerprint_(std::move(publicKeyFingerprint)),
      activeHolds_(std::move(activeHolds)),
      expiringWithin90Days_(expiringWithin90Days) {}

bool ComplianceReport::allPassed() const {
  return std::none_of(checks_.begin(), checks_.end(), [](const Check& c) { return c.outcome() == Outcome::failed; });
}

std::vector<ComplianceReport::Check> ComplianceReport::outstanding() const {
  std::vector<Check> open;
  for (const Check& c : checks_)
    if (c.outcome() == Outcome::outstanding) open.push_back(c);
  return open;
}

bool ComplianceReport::fullySatisfied() const {
  return std::all_of(checks_.begin(), checks_.end(), [](const Check& c) { return c.passed(); });
}

double ComplianceReport::compressionRatio() const {
  if (originalBytes_ < 1) return 1.0;
  return static_cast<double>(storedBytes_) / static_cast<double>(originalBytes_);
}

}  // namespace vb
