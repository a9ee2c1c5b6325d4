// The JSON forms of the compliance values: the only source of this module that reads
// or writes JSON, so that the heavy JSON header is compiled once for the whole module.
#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "Compliance/CodeSignature.h"
#include "Compliance/ComplianceJSON.h"
#include "Compliance/ComplianceReport.h"
#include "Compliance/Finding.h"
#include "Compliance/Journal/AuditEntry.h"
#include "Compliance/Journal/ChainSeal.h"
#include "Compliance/Journal/Timestamp.h"
#include "Compliance/LegalHold.h"
#include "Compliance/LegalHoldText.h"
#include "Compliance/ReportLanguage.h"
#include "Compliance/RetentionPolicy.h"
#include "Foundation/CurlLibrary.h"
#include "Foundation/ISO8601.h"
#include "Foundation/JSONReading.h"

namespace vb {

using jsonread::json;

// ReportLanguage: the language as the text of its raw value.

namespace reportLanguage {

jsonread::json toJSON(ReportLanguage language) { return std::string(rawValue(language)); }

ReportLanguage fromJSON(const jsonread::json& value, const std::string& codingPath) {
  const std::string text = jsonread::string(value, codingPath);
  if (auto language = fromRaw<ReportLanguage>(text)) return *language;
  jsonread::fail(DecodingError::Kind::dataCorrupted, codingPath,
                 "Cannot initialize ReportLanguage from invalid String value " + text);
}

}  // namespace reportLanguage

// CodeSignature: the record of who signed the running program.

json CodeSignature::toJSON() const {
  json o = json::object();
  if (authority) o["authority"] = *authority;
  if (teamIdentifier) o["teamIdentifier"] = *teamIdentifier;
  if (identifier) o["identifier"] = *identifier;
  o["isAdHoc"] = isAdHoc;
  o["isValid"] = isValid;
  return o;
}

CodeSignature CodeSignature::fromJSON(const json& value, const std::string& p) {
  using namespace jsonread;
  const json& o = object(value, p, "a code-signature record");
  CodeSignature s;
  s.authority = optionalString(o, "authority", p);
  s.teamIdentifier = optionalString(o, "teamIdentifier", p);
  s.identifier = optionalString(o, "identifier", p);
  s.isAdHoc = requiredBool(o, "isAdHoc", p);
  s.isValid = requiredBool(o, "isValid", p);
  return s;
}

// Finding: one case name holding an object of the case's labelled values, as a check stores it.

namespace {
using VT = Finding::ValueType;
}  // namespace

json Finding::toJSON() const {
  json inner = json::object();
  auto f = fields(kind_);
  for (std::size_t i = 0; i < f.size(); ++i) {
    const std::string key(f[i].label);
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, std::optional<std::string>>) {
            if (v) inner[key] = *v;
          } else {
            inner[key] = v;
          }
        },
        values_[i]);
  }
  json outer = json::object();
  outer[std::string(caseName())] = std::move(inner);
  return outer;
}

Finding Finding::fromJSON(const json& value, const std::string& p) {
  using namespace jsonread;
  if (!value.is_object())
    fail(value.is_null() ? DecodingError::Kind::valueNotFound : DecodingError::Kind::typeMismatch, p,
         "Expected to decode a finding (a JSON object).");
  std::optional<Kind> kind;
  const json* inner = nullptr;
  std::size_t counted = 0;
  for (auto it = value.begin(); it != value.end(); ++it) {
    if (auto k = kindNamed(it.key())) {
      ++counted;
      kind = k;
      inner = &it.value();
    }
  }
  if (counted != 1) fail(DecodingError::Kind::typeMismatch, p, "Invalid number of keys found, expected one.");
  const std::string at = path(p, caseName(*kind));
  if (!inner->is_object())
    fail(inner->is_null() ? DecodingError::Kind::valueNotFound : DecodingError::Kind::typeMismatch, at,
         "Expected the values of " + std::string(caseName(*kind)) + " as a JSON object.");
  std::vector<Value> values;
  for (const Field& f : fields(*kind)) {
    switch (f.type) {
      case VT::integer: values.emplace_back(requiredInt64(*inner, f.label, at)); break;
      case VT::text: values.emplace_back(requiredString(*inner, f.label, at)); break;
      case VT::boolean: values.emplace_back(requiredBool(*inner, f.label, at)); break;
      case VT::optionalText: values.emplace_back(jsonread::optionalString(*inner, f.label, at)); break;
    }
  }
  return Finding(*kind, std::move(values));
}

// RetentionClass, RetentionRule, RetentionPolicy: the archive's stored retention settings.

json RetentionClass::toJSON() const {
  return json{{"identifier", identifier}, {"label", label}, {"years", years},
              {"fromEndOfBusinessYear", fromEndOfBusinessYear}};
}

RetentionClass RetentionClass::fromJSON(const json& value, const std::string& p) {
  using namespace jsonread;
  const json& o = object(value, p, "a retention class");
  RetentionClass c;
  c.identifier = requiredString(o, "identifier", p);
  c.label = requiredString(o, "label", p);
  c.years = requiredInt64(o, "years", p);
  c.fromEndOfBusinessYear = requiredBool(o, "fromEndOfBusinessYear", p);
  return c;
}

json RetentionRule::toJSON() const {
  return json{{"id", id},
              {"name", name},
              {"classIdentifier", classIdentifier},
              {"enabled", enabled},
              {"participants", participants},
              {"folders", folders},
              {"subjectContains", subjectContains},
              {"requiresAttachment", requiresAttachment}};
}

RetentionRule RetentionRule::fromJSON(const json& value, const std::string& p) {
  using namespace jsonread;
  const json& o = object(value, p, "a retention rule");
  RetentionRule r;
  r.id = requiredString(o, "id", p);
  r.name = requiredString(o, "name", p);
  r.classIdentifier = requiredString(o, "classIdentifier", p);
  r.enabled = requiredBool(o, "enabled", p);
  r.participants = requiredStrings(o, "participants", p);
  r.folders = requiredStrings(o, "folders", p);
  r.subjectContains = requiredStrings(o, "subjectContains", p);
  r.requiresAttachment = requiredBool(o, "requiresAttachment", p);
  return r;
}

json RetentionPolicy::toJSON() const {
  json regimeList = json::array();
  for (ComplianceRegime r : regimes) regimeList.push_back(std::string(rawValue(r)));
  json classList = json::array();
  for (const RetentionClass& c : classes) classList.push_back(c.toJSON());
  json ruleList = json::array();
  for (const RetentionRule& r : rules) ruleList.push_back(r.toJSON());
  return json{{"regimes", std::move(regimeList)},
              {"defaultClass", defaultClass.toJSON()},
              {"classes", std::move(classList)},
              {"cryptoShreddingEnabled", cryptoShreddingEnabled},
              {"indexAttachmentText", indexAttachmentText},
              {"wormEnforcement", wormEnforcement},
              {"sealEveryEntries", sealEveryEntries},
              {"disposalPolicy", std::string(rawValue(disposalPolicy))},
              {"rules", std::move(ruleList)},
              {"financialYearEndMonth", financialYearEndMonth}};
}

RetentionPolicy RetentionPolicy::fromJSON(const json& value, const std::string& p) {
  using namespace jsonread;
  const json& o = object(value, p, "a retention policy");
  RetentionPolicy policy;

  if (const json* v = optional(o, "regimes")) {
    const std::string at = path(p, "regimes");
    std::set<ComplianceRegime> set;
    for (std::size_t i = 0; const std::string& text : stringArray(*v, at)) {
      auto regime = fromRaw<ComplianceRegime>(text);
      if (!regime)
        fail(DecodingError::Kind::dataCorrupted, path(at, i), "Cannot initialize ComplianceRegime from invalid String value " + text);
      set.insert(*regime);
      ++i;
    }
    policy.regimes = std::move(set);
  }
  if (const json* v = optional(o, "defaultClass")) policy.defaultClass = RetentionClass::fromJSON(*v, path(p, "defaultClass"));
  if (const json* v = optional(o, "classes")) {
    const std::string at = path(p, "classes");
    if (!v->is_array()) fail(DecodingError::Kind::typeMismatch, at, "Expected an array of retention classes.");
    policy.classes.clear();
    for (std::size_t i = 0; i < v->size(); ++i) policy.classes.push_back(RetentionClass::fromJSON((*v)[i], path(at, i)));
  }
  const json* shredding = optional(o, "cryptoShreddingEnabled");
  policy.cryptoShreddingEnabled =
      shredding ? boolean(*shredding, path(p, "cryptoShreddingEnabled")) : anyRequiresErasure(policy.regimes);
  const json* worm = optional(o, "wormEnforcement");
  policy.wormEnforcement = worm ? boolean(*worm, path(p, "wormEnforcement")) : anyRequiresWORM(policy.regimes);
  if (const json* v = optional(o, "sealEveryEntries")) policy.sealEveryEntries = int64(*v, path(p, "sealEveryEntries"));
  if (const json* v = optional(o, "disposalPolicy")) {
    const std::string at = path(p, "disposalPolicy");
    std::string text = string(*v, at);
    auto disposal = fromRaw<DisposalPolicy>(text);
    if (!disposal) fail(DecodingError::Kind::dataCorrupted, at, "Cannot initialize DisposalPolicy from invalid String value " + text);
    policy.disposalPolicy = *disposal;
  }
  if (const json* v = optional(o, "rules")) {
    const std::string at = path(p, "rules");
    if (!v->is_array()) fail(DecodingError::Kind::typeMismatch, at, "Expected an array of retention rules.");
    for (std::size_t i = 0; i < v->size(); ++i) policy.rules.push_back(RetentionRule::fromJSON((*v)[i], path(at, i)));
  }
  if (const json* v = optional(o, "indexAttachmentText"))
    policy.indexAttachmentText = boolean(*v, path(p, "indexAttachmentText"));
  if (const json* v = optional(o, "financialYearEndMonth")) {
    std::int64_t month = int64(*v, path(p, "financialYearEndMonth"));
    policy.financialYearEndMonth = month >= 1 && month <= 11 ? month : 12;
  }
  return policy;
}

// HoldCriteria, LegalHold: the stored hold payload and the criteria a journal entry records.

json HoldCriteria::toJSON(JSONDateForm dates) const {
  json o = json::object();
  o["participants"] = participants;
  o["folders"] = folders;
  if (dateFrom) o["dateFrom"] = jsonread::date(*dateFrom, dates);
  if (dateTo) o["dateTo"] = jsonread::date(*dateTo, dates);
  o["searchTerms"] = searchTerms;
  o["pinnedMessageHashes"] = pinnedMessageHashes;
  return o;
}

HoldCriteria HoldCriteria::fromJSON(const json& value, JSONDateForm dates, const std::string& p) {
  using namespace jsonread;
  const json& o = object(value, p, "hold criteria");
  HoldCriteria c;
  c.participants = requiredStrings(o, "participants", p);
  c.folders = requiredStrings(o, "folders", p);
  c.dateFrom = optionalDate(o, "dateFrom", dates, p);
  c.dateTo = optionalDate(o, "dateTo", dates, p);
  c.searchTerms = requiredStrings(o, "searchTerms", p);
  c.pinnedMessageHashes = requiredStrings(o, "pinnedMessageHashes", p);
  return c;
}

json LegalHold::toJSON(JSONDateForm dates) const {
  json o = json::object();
  o["id"] = id;
  o["name"] = name;
  o["reason"] = reason;
  o["custodian"] = custodian;
  o["createdAt"] = jsonread::date(createdAt, dates);
  if (releasedAt) o["releasedAt"] = jsonread::date(*releasedAt, dates);
  o["criteria"] = criteria.toJSON(dates);
  return o;
}

LegalHold LegalHold::fromJSON(const json& value, JSONDateForm dates, const std::string& p) {
  using namespace jsonread;
  const json& o = object(value, p, "a legal hold");
  LegalHold h;
  h.id = requiredString(o, "id", p);
  h.name = requiredString(o, "name", p);
  h.reason = requiredString(o, "reason", p);
  h.custodian = requiredString(o, "custodian", p);
  h.createdAt = requiredDate(o, "createdAt", dates, p);
  h.releasedAt = optionalDate(o, "releasedAt", dates, p);
  h.criteria = HoldCriteria::fromJSON(required(o, "criteria", p), dates, path(p, "criteria"));
  return h;
}

std::string payloadText(const LegalHold& hold, JSONDateForm dates) { return hold.toJSON(dates).dump(); }

std::string journalText(const HoldCriteria& criteria, JSONDateForm dates) {
  return nlohmann::json(criteria.toJSON(dates)).dump();
}

HoldCriteria holdCriteriaFromJournalText(std::string_view text, JSONDateForm dates) {
  return HoldCriteria::fromJSON(jsonread::parse(text), dates);
}

LegalHold LegalHold::fromPayload(std::string_view payload, JSONDateForm dates) {
  return fromJSON(jsonread::parse(payload), dates);
}

// ChainSeal: the seal file and the seal a compliance report embeds, each with its date form.

namespace {

const nlohmann::ordered_json& member(const nlohmann::ordered_json& json, const char* key) {
  auto it = json.find(key);
  if (it == json.end()) throw ChainSeal::DecodingError(std::string("seal member missing: ") + key);
  return *it;
}

std::int64_t integerMember(const nlohmann::ordered_json& json, const char* key) {
  const auto& v = member(json, key);
  if (v.is_number_integer()) {
    if (v.is_number_unsigned()) {
      auto u = v.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(INT64_MAX))
        throw ChainSeal::DecodingError(std::string("seal member out of range: ") + key);
      return static_cast<std::int64_t>(u);
    }
    return v.get<std::int64_t>();
  }
  if (v.is_number_float()) {
    // JSON readers may hand whole numbers over as floats ("5.0").
    double d = v.get<double>();
    if (std::isfinite(d) && d == std::floor(d) && d >= -9.2e18 && d <= 9.2e18) return static_cast<std::int64_t>(d);
  }
  throw ChainSeal::DecodingError(std::string("seal member is not an integer: ") + key);
}

std::string stringMember(const nlohmann::ordered_json& json, const char* key) {
  const auto& v = member(json, key);
  if (!v.is_string()) throw ChainSeal::DecodingError(std::string("seal member is not text: ") + key);
  return v.get<std::string>();
}

std::optional<std::string> optionalString(const nlohmann::ordered_json& json, const char* key) {
  auto it = json.find(key);
  if (it == json.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) throw ChainSeal::DecodingError(std::string("seal member is not text: ") + key);
  return it->get<std::string>();
}

Date dateValue(const nlohmann::ordered_json& v, const ChainSeal::DateCoding& dates, const char* key) {
  auto d = dates.decode(v);
  if (!d) throw ChainSeal::DecodingError(std::string("seal member is not a date: ") + key);
  return *d;
}

std::optional<double> jsonNumber(const nlohmann::ordered_json& v) {
  if (!v.is_number()) return std::nullopt;
  double d = v.get<double>();
  if (!std::isfinite(d)) return std::nullopt;
  return d;
}

}  // namespace

ChainSeal::DateCoding ChainSeal::DateCoding::iso8601() {
  return {[](Date d) { return nlohmann::ordered_json(iso8601::formatWholeSeconds(d)); },
          [](const nlohmann::ordered_json& v) -> std::optional<Date> {
            if (!v.is_string()) return std::nullopt;
            return iso8601::parseWholeSeconds(v.get<std::string>());
          }};
}

ChainSeal::DateCoding ChainSeal::DateCoding::secondsSince1970() {
  return {[](Date d) { return nlohmann::ordered_json(d.secondsSince1970); },
          [](const nlohmann::ordered_json& v) -> std::optional<Date> {
            auto n = jsonNumber(v);
            if (!n) return std::nullopt;
            return Date{*n};
          }};
}

ChainSeal::DateCoding ChainSeal::DateCoding::secondsSinceReferenceDate() {
  return {[](Date d) { return nlohmann::ordered_json(d.secondsSinceReferenceDate()); },
          [](const nlohmann::ordered_json& v) -> std::optional<Date> {
            auto n = jsonNumber(v);
            if (!n) return std::nullopt;
            return Date::fromReferenceDate(*n);
          }};
}

nlohmann::ordered_json ChainSeal::toJSON(const DateCoding& dates) const {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["sealNumber"] = sealNumber;
  j["createdAt"] = dates.encode(createdAt);
  j["chainHead"] = chainHead;
  j["entryCount"] = entryCount;
  j["messageCount"] = messageCount;
  j["publicKey"] = publicKey;
  j["signature"] = signature;
  j["algorithm"] = algorithm;
  if (timestampToken) j["timestampToken"] = *timestampToken;
  if (timestampAuthority) j["timestampAuthority"] = *timestampAuthority;
  if (timestampedAt) j["timestampedAt"] = dates.encode(*timestampedAt);
  if (timestampFailure) j["timestampFailure"] = *timestampFailure;
  return j;
}

ChainSeal ChainSeal::fromJSON(const nlohmann::ordered_json& j, const DateCoding& dates) {
  if (!j.is_object()) throw DecodingError("a seal is not a JSON object");
  ChainSeal s;
  s.sealNumber = integerMember(j, "sealNumber");
  s.createdAt = dateValue(member(j, "createdAt"), dates, "createdAt");
  s.chainHead = stringMember(j, "chainHead");
  s.entryCount = integerMember(j, "entryCount");
  s.messageCount = integerMember(j, "messageCount");
  s.publicKey = stringMember(j, "publicKey");
  s.signature = stringMember(j, "signature");
  s.algorithm = stringMember(j, "algorithm");
  s.timestampToken = optionalString(j, "timestampToken");
  s.timestampAuthority = optionalString(j, "timestampAuthority");
  // Seals of older versions may name the authority with its user and password: never shown.
  if (s.timestampAuthority) s.timestampAuthority = splittingTypedUserInfo(*s.timestampAuthority).address;
  if (auto it = j.find("timestampedAt"); it != j.end() && !it->is_null())
    s.timestampedAt = dateValue(*it, dates, "timestampedAt");
  s.timestampFailure = optionalString(j, "timestampFailure");
  return s;
}

std::string ChainSeal::fileText() const {
  // nlohmann::json keeps object members in a std::map: sorted by key (byte order).
  nlohmann::json sorted(toJSON(DateCoding::iso8601()));
  return sorted.dump(2) + "\n";
}

ChainSeal ChainSeal::fromFileText(std::string_view text) {
  nlohmann::ordered_json j;
  try {
    // The time-stamp token (a reply of at most 1 MiB, in Base64) is the largest member.
    j = jsonread::parse(text, {.maxBytes = std::size_t{4} << 20});
  } catch (const vb::DecodingError& e) {
    throw DecodingError(std::string("a seal file is not valid JSON: ") + e.debugDescription);
  }
  return fromJSON(j, DateCoding::iso8601());
}

// ComplianceReport: the report an evidence export carries, with its checks, seal and holds.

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

// AuditEntry: one line of the audit journal, keys in byte order.

namespace {

std::optional<std::int64_t> integerValue(const nlohmann::json& v) {
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  if (v.is_number_integer()) return v.get<std::int64_t>();
  return std::nullopt;
}

}  // namespace

std::string AuditEntry::jsonLine() const {
  // nlohmann::json keeps object members in a std::map, so keys come out in byte order.
  nlohmann::json j = nlohmann::json::object();
  j["action"] = std::string(rawValue(action));
  j["actor"] = actor;
  nlohmann::json d = nlohmann::json::object();
  for (const auto& [key, value] : details) d[key] = value;
  j["details"] = std::move(d);
  j["entryHash"] = entryHash;
  j["previousHash"] = previousHash;
  j["seq"] = seq;
  if (subject) j["subject"] = *subject;
  // Shortest text that reads back as the same double; written without the locale.
  j["timestamp"] = timestamp.secondsSince1970;
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
}

std::optional<AuditEntry> AuditEntry::fromJSONLine(std::string_view line) {
  // Readers walk every line of a damaged journal: a line that cannot hold an object
  // is turned away before the parser builds an error for it.
  const std::size_t first = line.find_first_not_of(" \t\r");
  if (first == std::string_view::npos || line[first] != '{') return std::nullopt;
  nlohmann::json j;
  try {
    j = jsonread::parse<nlohmann::json>(line);
  } catch (const DecodingError&) {
    return std::nullopt;
  }
  if (!j.is_object()) return std::nullopt;
  auto text = [&](const char* key) -> const std::string* {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return nullptr;
    return it->get_ptr<const std::string*>();
  };
  AuditEntry e;
  const std::string* action = text("action");
  const std::string* actor = text("actor");
  const std::string* entryHash = text("entryHash");
  const std::string* previousHash = text("previousHash");
  if (!action || !actor || !entryHash || !previousHash) return std::nullopt;
  auto parsedAction = auditActionFromRaw(*action);
  if (!parsedAction) return std::nullopt;
  e.action = *parsedAction;
  e.actor = *actor;
  e.entryHash = *entryHash;
  e.previousHash = *previousHash;

  auto seq = j.find("seq");
  if (seq == j.end()) return std::nullopt;
  auto seqValue = integerValue(*seq);
  if (!seqValue) return std::nullopt;
  e.seq = *seqValue;

  auto ts = j.find("timestamp");
  if (ts == j.end() || !ts->is_number()) return std::nullopt;
  double seconds = ts->get<double>();
  if (!std::isfinite(seconds)) return std::nullopt;
  e.timestamp = Date{seconds};

  auto details = j.find("details");
  if (details == j.end() || !details->is_object()) return std::nullopt;
  for (const auto& [key, value] : details->items()) {
    if (!value.is_string()) return std::nullopt;
    e.details.emplace(key, value.get<std::string>());
  }

  if (auto subject = j.find("subject"); subject != j.end() && !subject->is_null()) {
    if (!subject->is_string()) return std::nullopt;
    e.subject = subject->get<std::string>();
  }
  return e;
}

// TimestampToken: an authority's token with its digest and time.

nlohmann::json TimestampToken::toJSON() const {
  nlohmann::json j = nlohmann::json::object();
  j["token"] = token;
  if (generatedAt) j["generatedAt"] = generatedAt->secondsSince1970;
  j["authority"] = authority;
  j["digest"] = digest;
  return j;
}

TimestampToken TimestampToken::fromJSON(const nlohmann::json& j) {
  auto text = [&](const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) throw std::runtime_error(std::string("time-stamp token without ") + key);
    return it->get<std::string>();
  };
  if (!j.is_object()) throw std::runtime_error("a time-stamp token is not a JSON object");
  TimestampToken t;
  t.token = text("token");
  t.authority = text("authority");
  t.digest = text("digest");
  if (auto it = j.find("generatedAt"); it != j.end() && !it->is_null()) {
    if (!it->is_number() || !std::isfinite(it->get<double>()))
      throw std::runtime_error("time-stamp token with an unreadable generatedAt");
    t.generatedAt = Date{it->get<double>()};
  }
  return t;
}

}  // namespace vb
