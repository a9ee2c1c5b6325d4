#pragma once
// An archive's record-keeping rules as values: the regimes it follows and its disposal
// policy, retention classes and classification rules, the retention policy with its
// stored form, and the arithmetic of retention periods and keep-until dates.
#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Foundation/JSONCoding.h"
#include "Compliance/RawValue.h"
#include "Compliance/ReportLanguage.h"
#include "Foundation/Date.h"

namespace vb {

// ---------------------------------------------------------------------------------------
// Regimes and disposal policy

enum class ComplianceRegime { swissGeBueV, germanGoBD, euGDPR, secRule17a4 };

inline constexpr std::array<ComplianceRegime, 4> allComplianceRegimes{
    ComplianceRegime::swissGeBueV, ComplianceRegime::germanGoBD, ComplianceRegime::euGDPR,
    ComplianceRegime::secRule17a4};

// "ch-gebuev", "de-gobd", "eu-gdpr", "us-sec-17a4".
std::string_view rawValue(ComplianceRegime regime);
template <>
std::optional<ComplianceRegime> fromRaw<ComplianceRegime>(std::string_view text);

std::int64_t minimumRetentionYears(ComplianceRegime regime);
bool requiresWORM(ComplianceRegime regime);
bool requiresErasure(ComplianceRegime regime);
bool requiresDuplicateCopy(ComplianceRegime regime);
bool requiresMachineReadableExport(ComplianceRegime regime);
// The display label in a report language ("Switzerland — GeBüV / OR 957–958f").
std::string label(ComplianceRegime regime, ReportLanguage language = ReportLanguage::english);
// One sentence on what the regime demands; the same text in every language.
std::string_view notes(ComplianceRegime regime);

enum class DisposalPolicy { reportOnly, manualApproval };

inline constexpr std::array<DisposalPolicy, 2> allDisposalPolicies{DisposalPolicy::reportOnly,
                                                                   DisposalPolicy::manualApproval};

std::string_view rawValue(DisposalPolicy policy);
template <>
std::optional<DisposalPolicy> fromRaw<DisposalPolicy>(std::string_view text);
std::string_view label(DisposalPolicy policy);
std::string_view explanation(DisposalPolicy policy);

// ---------------------------------------------------------------------------------------
// Retention classes and classification rules

struct RetentionClass {
  std::string identifier;
  std::string label;
  std::int64_t years = 0;
  bool fromEndOfBusinessYear = true;

  // The five built-in classes, and the list of them in the order business, accounting,
  // contract, personnel, transient.
  static const RetentionClass& businessCorrespondence();
  static const RetentionClass& accountingRecord();
  static const RetentionClass& contract();
  static const RetentionClass& personnel();
  static const RetentionClass& transient();
  static const std::vector<RetentionClass>& builtIn();

  // Every key is required on reading.
  nlohmann::ordered_json toJSON() const;
  static RetentionClass fromJSON(const nlohmann::ordered_json& value, const std::string& codingPath = {});

  // Texts compare under canonical equivalence.
  friend bool operator==(const RetentionClass& a, const RetentionClass& b);
};

struct RetentionRule {
  std::string id;
  std::string name;
  std::string classIdentifier;
  bool enabled = true;
  std::vector<std::string> participants;
  std::vector<std::string> folders;
  std::vector<std::string> subjectContains;
  bool requiresAttachment = false;

  // No patterns and no attachment condition: such a rule matches nothing.
  bool isEmpty() const;
  // Patterns of one list are alternatives; all lists and the attachment condition must hold.
  // A pattern is found anywhere in the value, ignoring letter case (current locale's special
  // cases included) but not diacritics; an empty pattern is never found.
  bool matches(std::string_view participants, std::string_view folder, std::string_view subject,
               bool hasAttachment) const;
  // "mailbox contains Finance, anyone matching bank or tax, has an attachment".
  std::string summary() const;

  nlohmann::ordered_json toJSON() const;
  static RetentionRule fromJSON(const nlohmann::ordered_json& value, const std::string& codingPath = {});

  friend bool operator==(const RetentionRule& a, const RetentionRule& b);
};

// ---------------------------------------------------------------------------------------
// Retention policy

struct RetentionPolicy {
  enum class PeriodBasis { financialYear, calendarYear, messageDate };
  struct PeriodStart {
    Date date;
    PeriodBasis basis;
    friend bool operator==(const PeriodStart&, const PeriodStart&) = default;
  };

  // Keep-until dates are held at the end of this year at the latest: a period that would
  // end later (absurd numbers of years) ends there instead of wrapping or failing.
  static constexpr std::int64_t latestExpiryYear = 9999;

  std::set<ComplianceRegime> regimes;
  RetentionClass defaultClass;
  std::vector<RetentionClass> classes;
  bool cryptoShreddingEnabled = false;
  bool indexAttachmentText = true;
  bool wormEnforcement = true;
  // Stored as given; use effectiveSealInterval() when sealing.
  std::int64_t sealEveryEntries = 1000;
  DisposalPolicy disposalPolicy = DisposalPolicy::reportOnly;
  std::vector<RetentionRule> rules;
  // 1 = January … 12 = December; every calculation takes a value outside 1…12 as 12.
  std::int64_t financialYearEndMonth = 12;

  // Without an explicit choice, crypto-shredding is on when a regime requires erasure and
  // WORM enforcement when one requires write-once storage. The defaults are those of a
  // policy read from an empty stored object.
  explicit RetentionPolicy(std::set<ComplianceRegime> regimes = {ComplianceRegime::swissGeBueV},
                           RetentionClass defaultClass = RetentionClass::businessCorrespondence(),
                           std::vector<RetentionClass> classes = RetentionClass::builtIn(),
                           std::optional<bool> cryptoShreddingEnabled = std::nullopt,
                           std::optional<bool> wormEnforcement = std::nullopt, std::int64_t sealEveryEntries = 1000,
                           DisposalPolicy disposalPolicy = DisposalPolicy::reportOnly,
                           std::vector<RetentionRule> rules = {});

  bool has(ComplianceRegime regime) const { return regimes.count(regime) != 0; }

  // The class of the first matching rule that names a class of `classes`, else the default.
  RetentionClass classify(std::string_view participants, std::string_view folder, std::string_view subject,
                          bool hasAttachment) const;
  // The first class in `classes` with this identifier (the default class is not consulted).
  std::optional<RetentionClass> retentionClass(std::string_view identifier) const;
  // The class a message was given under this identifier: the policy's, or for one the
  // policy does not list (any more, or another archive's), one of that identifier and
  // label with the default class's period.
  RetentionClass namedClass(std::string_view identifier) const;
  // The largest regime minimum (0 without regimes), raised to the default class's years;
  // never below 0.
  std::int64_t minimumYears() const;
  // The regimes' raw values in alphabetical order, joined by commas (journal details).
  std::string regimeNames() const;
  // Years of the class (the default class when absent): a "transient" class keeps its own
  // years, every other class is raised to minimumYears(). Negative years count as 0.
  std::int64_t years(const std::optional<RetentionClass>& retentionClass = std::nullopt) const;
  // financialYearEndMonth with values outside 1…12 taken as 12.
  std::int64_t effectiveFinancialYearEndMonth() const;
  // sealEveryEntries with values below 1 taken as 1.
  std::int64_t effectiveSealInterval() const;
  // Whether replacing `previous` by this policy changes keep-until dates.
  bool movesRetentionDates(const RetentionPolicy& previous) const;
  std::string countingDescription() const;
  // English lines describing the policy.
  std::vector<std::string> summary() const;

  // Periods and expiry. Year and month of a date are read in Zurich when the regimes
  // include GeBüV or GoBD, otherwise in UTC; ends of months are in UTC.
  static Date endOfMonth(std::int64_t month, std::int64_t year);
  PeriodStart periodStart(Date countingDate, const std::optional<RetentionClass>& retentionClass = std::nullopt) const;
  Date expiryDate(Date messageDate, Date ingestDate,
                  const std::optional<RetentionClass>& retentionClass = std::nullopt) const;

  // Stored form: every key written; on reading every key is optional with the defaults
  // above, but a present key of the wrong type or an unknown regime fails the whole policy.
  nlohmann::ordered_json toJSON() const;
  static RetentionPolicy fromJSON(const nlohmann::ordered_json& value, const std::string& codingPath = {});
};

}  // namespace vb

template <>
struct std::hash<vb::RetentionClass> {
  std::size_t operator()(const vb::RetentionClass& c) const noexcept;
};
template <>
struct std::hash<vb::RetentionRule> {
  std::size_t operator()(const vb::RetentionRule& r) const noexcept;
};
