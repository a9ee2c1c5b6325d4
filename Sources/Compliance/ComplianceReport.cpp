#include "Compliance/ComplianceReport.h"

#include <algorithm>

#include "Foundation/JSONReading.h"

namespace vb {

using jsonread::json;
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

json ComplianceReport::Check::toJSON() const {
  json o = json::object();
  o["name"] = name_;
  o["outcome"] = std::string(rawValue(outcome_));
  o["detail"] = detail_;
  if (authority_) o["authority"] = *authority_;
  if (remedy_) o["remedy"] = *remedy_;
  if (finding_) o["finding"] = finding_->toJSON();
  return o;
}

ComplianceReport::Check ComplianceReport::Check::fromJSON(const json& value, const std::string& p) {
  using namespace jsonread;
  const json& o = object(value, p, "a check");
  std::string name = requiredString(o, "name", p);
  const std::string outcomeText = requiredString(o, "outcome", p);
  auto outcome = fromRaw<Outcome>(outcomeText);
  if (!outcome)
    fail(DecodingError::Kind::dataCorrupted, path(p, "outcome"),
         "Cannot initialize Outcome from invalid String value " + outcomeText);
  std::string detail = requiredString(o, "detail", p);
  Check check(std::move(name), *outcome, std::move(detail), optionalString(o, "authority", p),
              optionalString(o, "remedy", p));
  if (const json* f = optional(o, "finding")) check.finding_ = Finding::fromJSON(*f, path(p, "finding"));
  return check;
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

namespace {

ChainSeal::DateCoding sealDates(JSONDateForm form) {
  switch (form) {
    case JSONDateForm::secondsSince1970: return ChainSeal::DateCoding::secondsSince1970();
    case JSONDateForm::secondsSinceReferenceDate: return ChainSeal::DateCoding::secondsSinceReferenceDate();
    case JSONDateForm::iso8601: return ChainSeal::DateCoding::iso8601();
  }
  return ChainSeal::DateCoding::secondsSinceReferenceDate();
}

}  // namespace

json ComplianceReport::toJSON(JSONDateForm dates) const {
  json o = json::object();
  o["regimeIdentifiers"] = regimeIdentifiers;
  o["archiveName"] = archiveName_;
  o["archiveID"] = archiveID_;
  o["generatedAt"] = jsonread::date(generatedAt_, dates);
  o["regimes"] = regimes_;
  o["messageCount"] = messageCount_;
  o["attachmentCount"] = attachmentCount_;
  o["originalBytes"] = originalBytes_;
  o["storedBytes"] = storedBytes_;
  json checks = json::array();
  for (const Check& c : checks_) checks.push_back(c.toJSON());
  o["checks"] = std::move(checks);
  o["chainHead"] = chainHead_;
  if (latestSeal_) o["latestSeal"] = latestSeal_->toJSON(sealDates(dates));
  if (publicKeyFingerprint_) o["publicKeyFingerprint"] = *publicKeyFingerprint_;
  json holds = json::array();
  for (const LegalHold& h : activeHolds_) holds.push_back(h.toJSON(dates));
  o["activeHolds"] = std::move(holds);
  o["expiringWithin90Days"] = expiringWithin90Days_;
  return o;
}

ComplianceReport ComplianceReport::fromJSON(const json& value, JSONDateForm dates, const std::string& p) {
  using namespace jsonread;
  const json& o = object(value, p, "a compliance report");
  std::vector<std::string> regimeIdentifiers = requiredStrings(o, "regimeIdentifiers", p);
  std::string archiveName = requiredString(o, "archiveName", p);
  std::string archiveID = requiredString(o, "archiveID", p);
  Date generatedAt = requiredDate(o, "generatedAt", dates, p);
  std::vector<std::string> regimes = requiredStrings(o, "regimes", p);
  std::int64_t messageCount = requiredInt64(o, "messageCount", p);
  std::int64_t attachmentCount = requiredInt64(o, "attachmentCount", p);
  std::int64_t originalBytes = requiredInt64(o, "originalBytes", p);
  std::int64_t storedBytes = requiredInt64(o, "storedBytes", p);

  const json& checkList = required(o, "checks", p);
  const std::string checksPath = path(p, "checks");
  if (!checkList.is_array()) fail(DecodingError::Kind::typeMismatch, checksPath, "Expected an array of checks.");
  std::vector<Check> checks;
  for (std::size_t i = 0; i < checkList.size(); ++i) checks.push_back(Check::fromJSON(checkList[i], path(checksPath, i)));

  std::string chainHead = requiredString(o, "chainHead", p);
  std::optional<ChainSeal> latestSeal;
  if (const json* seal = optional(o, "latestSeal")) {
    try {
      latestSeal = ChainSeal::fromJSON(*seal, sealDates(dates));
    } catch (const ChainSeal::DecodingError& e) {
      fail(DecodingError::Kind::dataCorrupted, path(p, "latestSeal"), e.what());
    }
  }
  std::optional<std::string> fingerprint = optionalString(o, "publicKeyFingerprint", p);

  const json& holdList = required(o, "activeHolds", p);
  const std::string holdsPath = path(p, "activeHolds");
  if (!holdList.is_array()) fail(DecodingError::Kind::typeMismatch, holdsPath, "Expected an array of legal holds.");
  std::vector<LegalHold> holds;
  for (std::size_t i = 0; i < holdList.size(); ++i)
    holds.push_back(LegalHold::fromJSON(holdList[i], dates, path(holdsPath, i)));
  std::int64_t expiring = requiredInt64(o, "expiringWithin90Days", p);

  ComplianceReport report(std::move(archiveName), std::move(archiveID), generatedAt, std::move(regimes), messageCount,
                          attachmentCount, originalBytes, storedBytes, std::move(checks), std::move(chainHead),
                          std::move(latestSeal), std::move(fingerprint), std::move(holds), expiring);
  report.regimeIdentifiers = std::move(regimeIdentifiers);
  return report;
}

}  // namespace vb
