#pragma once
// The result of verifying an archive: a few figures, the audit chain's head and newest
// seal, the holds in force and the checks made, each passed, failed or outstanding.
#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Compliance/Finding.h"
#include "Foundation/JSONCoding.h"
#include "Compliance/Journal/ChainSeal.h"
#include "Compliance/LegalHold.h"
#include "Compliance/RawValue.h"
#include "Compliance/ReportLanguage.h"
#include "Foundation/Date.h"

namespace vb {

class ComplianceReport {
 public:
  class Check {
   public:
    enum class Outcome { passed, failed, outstanding };

    // The detail is the finding's English text; the finding is kept for other languages.
    Check(std::string name, Outcome outcome, Finding finding, std::optional<std::string> authority,
          std::optional<std::string> remedy);
    Check(std::string name, bool passed, Finding finding, std::optional<std::string> authority,
          std::optional<std::string> remedy);
    // A detail given as text, without a finding.
    Check(std::string name, Outcome outcome, std::string detail, std::optional<std::string> authority,
          std::optional<std::string> remedy);
    Check(std::string name, bool passed, std::string detail, std::optional<std::string> authority,
          std::optional<std::string> remedy);

    // In English, as stored.
    const std::string& name() const { return name_; }
    Outcome outcome() const { return outcome_; }
    const std::string& detail() const { return detail_; }
    const std::optional<std::string>& authority() const { return authority_; }
    const std::optional<std::string>& remedy() const { return remedy_; }
    const std::optional<Finding>& finding() const { return finding_; }
    void setAuthority(std::optional<std::string> authority) { authority_ = std::move(authority); }
    void setRemedy(std::optional<std::string> remedy) { remedy_ = std::move(remedy); }
    void setFinding(std::optional<Finding> finding) { finding_ = std::move(finding); }

    // True only for `passed` (false for failed and for outstanding).
    bool passed() const { return outcome_ == Outcome::passed; }
    // The finding's text in `language` when there is a finding, otherwise the stored detail.
    std::string detail(ReportLanguage language) const;
    // The name and remedy in a report language (see CheckNames.h).
    std::string name(ReportLanguage language) const;
    std::optional<std::string> remedy(ReportLanguage language) const;

    // The name of one of the twenty-one checks in a report language; any other name unchanged.
    static std::string localisedName(std::string_view name, ReportLanguage language);
    // The translation of a check's standard English remedy; `fallback` for any other text.
    static std::string localisedRemedy(std::string_view name, std::string_view fallback, ReportLanguage language);
    // The standard English remedy of the six checks that have one, for producers to use.
    static std::optional<std::string_view> standardRemedy(std::string_view name);
    // The twenty-one English check names.
    static const std::array<std::string_view, 21>& checkNames();

    nlohmann::ordered_json toJSON() const;
    static Check fromJSON(const nlohmann::ordered_json& value, const std::string& codingPath = {});

   private:
    std::string name_;
    Outcome outcome_;
    std::string detail_;
    std::optional<std::string> authority_;
    std::optional<std::string> remedy_;
    std::optional<Finding> finding_;
  };

  ComplianceReport(std::string archiveName, std::string archiveID, Date generatedAt, std::vector<std::string> regimes,
                   std::int64_t messageCount, std::int64_t attachmentCount, std::int64_t originalBytes,
                   std::int64_t storedBytes, std::vector<Check> checks, std::string chainHead,
                   std::optional<ChainSeal> latestSeal, std::optional<std::string> publicKeyFingerprint,
                   std::vector<LegalHold> activeHolds, std::int64_t expiringWithin90Days);

  // Empty after construction; the report builder assigns the sorted identifiers.
  std::vector<std::string> regimeIdentifiers;

  const std::string& archiveName() const { return archiveName_; }
  const std::string& archiveID() const { return archiveID_; }
  Date generatedAt() const { return generatedAt_; }
  const std::vector<std::string>& regimes() const { return regimes_; }
  std::int64_t messageCount() const { return messageCount_; }
  std::int64_t attachmentCount() const { return attachmentCount_; }
  std::int64_t originalBytes() const { return originalBytes_; }
  std::int64_t storedBytes() const { return storedBytes_; }
  const std::vector<Check>& checks() const { return checks_; }
  const std::string& chainHead() const { return chainHead_; }
  const std::optional<ChainSeal>& latestSeal() const { return latestSeal_; }
  const std::optional<std::string>& publicKeyFingerprint() const { return publicKeyFingerprint_; }
  const std::vector<LegalHold>& activeHolds() const { return activeHolds_; }
  std::int64_t expiringWithin90Days() const { return expiringWithin90Days_; }

  // No check failed (outstanding ones do not count); true without checks.
  bool allPassed() const;
  // The outstanding checks, in order.
  std::vector<Check> outstanding() const;
  // Every check passed.
  bool fullySatisfied() const;
  // storedBytes / originalBytes; 1.0 when nothing original is recorded.
  double compressionRatio() const;

  // The English plain-text rendering written beside the JSON form in evidence exports.
  std::string plainText() const;

  // Keys in field order; the seal and the fingerprint are left out when absent. Dates in
  // the given form (evidence exports count seconds since the reference date). A writer that
  // wants sorted keys converts the result: nlohmann::json(report.toJSON(form)).
  nlohmann::ordered_json toJSON(JSONDateForm dates) const;
  static ComplianceReport fromJSON(const nlohmann::ordered_json& value, JSONDateForm dates,
                                   const std::string& codingPath = {});

 private:
  std::string archiveName_;
  std::string archiveID_;
  Date generatedAt_;
  std::vector<std::string> regimes_;
  std::int64_t messageCount_;
  std::int64_t attachmentCount_;
  std::int64_t originalBytes_;
  std::int64_t storedBytes_;
  std::vector<Check> checks_;
  std::string chainHead_;
  std::optional<ChainSeal> latestSeal_;
  std::optional<std::string> publicKeyFingerprint_;
  std::vector<LegalHold> activeHolds_;
  std::int64_t expiringWithin90Days_;
};

// "passed", "failed", "outstanding".
std::string_view rawValue(ComplianceReport::Check::Outcome outcome);
template <>
std::optional<ComplianceReport::Check::Outcome> fromRaw<ComplianceReport::Check::Outcome>(std::string_view text);

}  // namespace vb
