#include "VellumboxApp/Support/ComplianceTexts.h"

#include <algorithm>
#include <array>
#include <optional>
#include <nlohmann/json.hpp>

#include "Foundation/Unicode.h"
#include "VellumboxApp/Support/AuditActionPresentation.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

namespace {

constexpr const char* middleDot = " \u00B7 ";

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
  std::string text;
  for (const std::string& part : parts) {
    if (!text.empty()) text += separator;
    text += part;
  }
  return text;
}

std::string fill(const char* english, const std::vector<std::string>& arguments) {
  return LocalizedMessage::fill(translated(english), arguments);
}

// Keys that name the matter come first, in this order; the long structured values last.
constexpr std::array<std::string_view, 13> frontKeys{"name",   "summary", "reason",      "approved_by", "custodian",
                                                     "action", "from",    "to",          "into",        "folder",
                                                     "participant", "messages", "erased"};
constexpr std::array<std::string_view, 2> backKeys{"definition", "criteria"};

int rank(std::string_view key) {
  if (const auto at = std::find(frontKeys.begin(), frontKeys.end(), key); at != frontKeys.end())
    return static_cast<int>(at - frontKeys.begin());
  if (const auto at = std::find(backKeys.begin(), backKeys.end(), key); at != backKeys.end())
    return 1000 + static_cast<int>(at - backKeys.begin());
  return 500;
}

std::string padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// Blanks and line breaks, as JSON allows them around a value.
std::string_view trimmedJSONSpace(std::string_view text) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

// The keys of the journal's details that have a name in the interface language.
constexpr const char* namedKeys[] = {
    VB_TRANSLATE("Vellumbox", "account"),      VB_TRANSLATE("Vellumbox", "action"),
    VB_TRANSLATE("Vellumbox", "approved_by"),  VB_TRANSLATE("Vellumbox", "attachments"),
    VB_TRANSLATE("Vellumbox", "by"),           VB_TRANSLATE("Vellumbox", "class"),
    VB_TRANSLATE("Vellumbox", "criteria"),     VB_TRANSLATE("Vellumbox", "custodian"),
    VB_TRANSLATE("Vellumbox", "definition"),   VB_TRANSLATE("Vellumbox", "duplicates"),
    VB_TRANSLATE("Vellumbox", "erased"),       VB_TRANSLATE("Vellumbox", "failed"),
    VB_TRANSLATE("Vellumbox", "folder"),       VB_TRANSLATE("Vellumbox", "mailbox"),
    VB_TRANSLATE("Vellumbox", "messages"),     VB_TRANSLATE("Vellumbox", "name"),
    VB_TRANSLATE("Vellumbox", "note"),         VB_TRANSLATE("Vellumbox", "origin"),
    VB_TRANSLATE("Vellumbox", "participant"),  VB_TRANSLATE("Vellumbox", "reason"),
    VB_TRANSLATE("Vellumbox", "rules"),        VB_TRANSLATE("Vellumbox", "size"),
    VB_TRANSLATE("Vellumbox", "source"),       VB_TRANSLATE("Vellumbox", "stored"),
    VB_TRANSLATE("Vellumbox", "summary"),
};

// Points in time inside a journal's JSON values: seconds since 1970 under these keys.
bool namesPointInTime(std::string_view key) {
  return key.ends_with("At") || key == "dateFrom" || key == "dateTo";
}

void writeDatesForPeople(nlohmann::json& value) {
  if (value.is_object()) {
    for (auto member = value.begin(); member != value.end(); ++member) {
      if (member.value().is_number() && namesPointInTime(member.key()))
        member.value() = Format::fullDate(Date::fromSecondsSince1970(member.value().get<double>()));
      else
        writeDatesForPeople(member.value());
    }
  } else if (value.is_array()) {
    for (nlohmann::json& element : value) writeDatesForPeople(element);
  }
}

// A JSON object or array with its dates written for people; nothing for any other value.
std::optional<nlohmann::json> structuredValue(const std::string& value) {
  const std::string_view trimmed = trimmedJSONSpace(value);
  if (trimmed.empty() || (trimmed.front() != '{' && trimmed.front() != '[')) return std::nullopt;
  nlohmann::json parsed = nlohmann::json::parse(trimmed, nullptr, false);
  if (parsed.is_discarded() || !(parsed.is_object() || parsed.is_array())) return std::nullopt;
  writeDatesForPeople(parsed);
  return parsed;
}

// Written back as text; the stored text when the value cannot be (invalid UTF-8).
std::string dumped(const nlohmann::json& value, int indent, const std::string& stored) {
  try {
    return value.dump(indent);
  } catch (const nlohmann::json::exception&) {
    return stored;
  }
}

}  // namespace

AuditTint tint(AuditAction action) {
  switch (action) {
    case AuditAction::packSealed:
    case AuditAction::integrityVerified:
    case AuditAction::chainSealed: return AuditTint::green;
    case AuditAction::messageErased:
    case AuditAction::legalHoldPlaced: return AuditTint::orange;
    case AuditAction::integrityFailed: return AuditTint::red;
    default: return AuditTint::secondary;
  }
}

namespace auditentrytext {

std::vector<std::pair<std::string, std::string>> ordered(const AuditEntry::Details& details) {
  // The map already runs in code-point order of its keys, so a stable sort by rank keeps it
  // among keys of equal rank.
  std::vector<std::pair<std::string, std::string>> pairs(details.begin(), details.end());
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const auto& a, const auto& b) { return rank(a.first) < rank(b.first); });
  return pairs;
}

std::string keyLabel(const std::string& key) {
  for (const char* named : namedKeys)
    if (key == named) return translated(named);
  return key;
}

std::string readable(const std::string& value) {
  // nlohmann::json keeps object keys in a std::map: written back, they come out sorted.
  const std::optional<nlohmann::json> structured = structuredValue(value);
  return structured ? dumped(*structured, 2, value) : value;
}

std::string summary(const AuditEntry::Details& details) {
  std::vector<std::string> pairs;
  for (const auto& [key, value] : details) {
    const std::optional<nlohmann::json> structured = structuredValue(value);
    pairs.push_back(keyLabel(key) + "=" + (structured ? dumped(*structured, -1, value) : value));
  }
  return joined(pairs, "  ");
}

std::string plainText(const AuditEntry& entry) {
  std::vector<std::string> lines;
  const auto line = [&](const char* label, const std::string& value) { lines.push_back(padded(label, 11) + value); };
  line("Entry", "#" + std::to_string(entry.seq));
  line("Action", label(entry.action) + " (" + std::string(rawValue(entry.action)) + ")");
  line("When", Format::fullDate(entry.timestamp));
  line("Who", entry.actor);
  if (entry.subject && !entry.subject->empty()) line("Subject", *entry.subject);
  for (const auto& [key, value] : entry.details) lines.push_back(padded(key, 10) + " " + value);
  line("Previous", entry.previousHash);
  line("Digest", entry.entryHash);
  return joined(lines, "\n");
}

}  // namespace auditentrytext

std::string holdReasonText(std::string_view reason) {
  const std::string text = unicode::trimmed(reason);
  if (text.empty() || text == "not stated") return translated(VB_TRANSLATE("Vellumbox", "No reason was given"));
  return text;
}

std::string holdCriteriaSummary(const HoldCriteria& criteria) {
  std::vector<std::string> parts;
  if (!criteria.participants.empty())
    parts.push_back(fill(VB_TRANSLATE("Vellumbox", "participants: %@"), {joined(criteria.participants, ", ")}));
  if (!criteria.folders.empty())
    parts.push_back(fill(VB_TRANSLATE("Vellumbox", "mailboxes: %@"), {joined(criteria.folders, ", ")}));
  if (!criteria.searchTerms.empty())
    parts.push_back(fill(VB_TRANSLATE("Vellumbox", "terms: %@"), {joined(criteria.searchTerms, ", ")}));
  if (criteria.dateFrom)
    parts.push_back(fill(VB_TRANSLATE("Vellumbox", "from %@"), {Format::shortDate(criteria.dateFrom)}));
  if (criteria.dateTo) parts.push_back(fill(VB_TRANSLATE("Vellumbox", "to %@"), {Format::shortDate(criteria.dateTo)}));
  const auto pinned = static_cast<std::int64_t>(criteria.pinnedMessageHashes.size());
  if (pinned == 1) parts.push_back(translated(VB_TRANSLATE("Vellumbox", "one pinned message")));
  if (pinned >= 2)
    parts.push_back(fill(VB_TRANSLATE("Vellumbox", "%@ pinned messages"), {FormatterCache::shared().count(pinned)}));
  if (parts.empty()) return translated(VB_TRANSLATE("Vellumbox", "no criteria"));
  return joined(parts, middleDot);
}

std::string disposalLabel(DisposalPolicy policy) {
  return translated(policy == DisposalPolicy::reportOnly
                        ? VB_TRANSLATE("Vellumbox", "Report only \u2014 never delete anything")
                        : VB_TRANSLATE("Vellumbox", "Allow manual disposal after review"));
}

std::string disposalExplanation(DisposalPolicy policy) {
  return translated(
      policy == DisposalPolicy::reportOnly
          ? VB_TRANSLATE("Vellumbox",
                         "Expired messages are listed so you can see what is past its period. Nothing is ever deleted.")
          : VB_TRANSLATE("Vellumbox", "Expired messages may be disposed of by a named person after review. Nothing "
                                      "happens on a schedule."));
}

std::string disposalChoiceExplanation(DisposalPolicy policy) {
  return translated(policy == DisposalPolicy::reportOnly
                        ? VB_TRANSLATE("Vellumbox",
                                       "Expired messages are listed so you can see what is past its period. Nothing is "
                                       "ever deleted, by this app or on a schedule.")
                        : VB_TRANSLATE("Vellumbox",
                                       "Expired messages can be disposed of, but only by a person who reviews the list "
                                       "and types a confirmation. There is no scheduled or automatic disposal in any "
                                       "configuration."));
}

std::string retentionVerdictDetail(const RetentionOutcome& outcome) {
  FormatterCache& format = FormatterCache::shared();
  std::vector<std::string> parts{
      countedFill("%@ message examined", VB_TRANSLATE_N("Vellumbox", "%@ messages examined"), outcome.examinedCount,
                  {format.count(outcome.examinedCount)})};
  if (outcome.heldBackCount > 0)
    parts.push_back(fill(VB_TRANSLATE("Vellumbox", "%@ held back by a legal hold"), {format.count(outcome.heldBackCount)}));
  if (outcome.nextExpiry) {
    parts.push_back(fill(VB_TRANSLATE("Vellumbox", "next reaches the end of its period on %@"),
                         {Format::dateOnly(outcome.nextExpiry)}));
    if (outcome.expiringSoonCount > 0)
      parts.push_back(fill(VB_TRANSLATE("Vellumbox", "%@ within 90 days"), {format.count(outcome.expiringSoonCount)}));
  } else if (outcome.expiredCount == 0) {
    parts.push_back(translated(VB_TRANSLATE("Vellumbox", "nothing in the archive has an expiry date yet")));
  }
  return joined(parts, middleDot);
}

std::string retentionReviewNote(std::int64_t expired, std::int64_t heldBack) {
  if (expired == 0) return translated(VB_TRANSLATE("Vellumbox", "Nothing has passed its retention period"));
  FormatterCache& format = FormatterCache::shared();
  std::string note = fill(VB_TRANSLATE("Vellumbox", "%@ past their period"), {format.count(expired)});
  if (heldBack >= 1) note += fill(VB_TRANSLATE("Vellumbox", ", %@ held back by a legal hold"), {format.count(heldBack)});
  return note;
}

}  // namespace vb
