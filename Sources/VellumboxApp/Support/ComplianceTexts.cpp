/*
 * Turns audit entries, legal holds, retention policies and review outcomes into text for people.
 * The functions work from their arguments and keep no state here; counts are formatted through the
 * shared FormatterCache. The English wording doubles as the key for its translation, and arguments
 * go in after the lookup. Lines of variable length are built as a vector of the parts that apply
 * and then joined. For audit details, ordered sorts the pairs, readable lays out a single value,
 * and summary and plainText write the pairs in the map's own order.
 */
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

// The separator goes in only once there is text before it, so empty parts at the front leave no
// trace, while an empty part further on still gets its separator. An empty list gives an empty
// string.
std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
  std::string text;
  for (const std::string& part : parts) {
    if (!text.empty()) text += separator;
    text += part;
  }
  return text;
}

// The translation is looked up with the placeholder still in it, and the arguments go in
// afterwards. Filling first would make a different key for every value and find no translation.
std::string fill(const char* english, const std::vector<std::string>& arguments) {
  return LocalizedMessage::fill(translated(english), arguments);
}

// Keys that name the matter come first, in this order; the long structured values last.
constexpr std::array<std::string_view, 13> frontKeys{"name",   "summary", "reason",      "approved_by", "custodian",
                                                     "action", "from",    "to",          "into",        "folder",
                                                     "participant", "messages", "erased"};
// A key added here or to frontKeys changes the reading order at once, since rank works from the
// position in the array.
constexpr std::array<std::string_view, 2> backKeys{"definition", "criteria"};

// Front keys rank by their index, 0 to 12, back keys from 1000, and every other key gets 500 in
// between. So "reason" is 2, an unlisted key 500 and "criteria" 1001. The gaps leave room for both
// lists to grow without their ranks meeting.
int rank(std::string_view key) {
  if (const auto at = std::find(frontKeys.begin(), frontKeys.end(), key); at != frontKeys.end())
    return static_cast<int>(at - frontKeys.begin());
  if (const auto at = std::find(backKeys.begin(), backKeys.end(), key); at != backKeys.end())
    return 1000 + static_cast<int>(at - backKeys.begin());
  return 500;
}

// Width is counted in bytes, which equals columns for ASCII text. Text that already fills the
// width is returned whole, never cut, and then has no blank after it.
std::string padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// Blanks and line breaks, as JSON allows them around a value.
std::string_view trimmedJSONSpace(std::string_view text) {
  // Vertical tab and form feed are trimmed as well, although the JSON grammar does not count them
  // as blanks; a value framed by them can therefore still be parsed.
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

// A JSON object or array written for people; nothing for any other value.
std::optional<nlohmann::json> structuredValue(const std::string& value) {
  // The view points into `value` and is used only within this function; the parsed result owns its
  // data.
  const std::string_view trimmed = trimmedJSONSpace(value);
  // The first character decides cheaply: plain text, numbers and quoted strings never reach the
  // parser and stay as stored. "42" is valid JSON but is not laid out.
  if (trimmed.empty() || (trimmed.front() != '{' && trimmed.front() != '[')) return std::nullopt;
  // The last argument turns exceptions off, so malformed text such as "[draft] offer" comes back
  // as a discarded value and is treated as ordinary text.
  nlohmann::json parsed = nlohmann::json::parse(trimmed, nullptr, false);
  if (parsed.is_discarded() || !(parsed.is_object() || parsed.is_array())) return std::nullopt;
  return parsed;
}

// Written back laid out, forward slashes escaped as JSON writers commonly do (a\/b); the
// stored text when the value cannot be written (invalid UTF-8). Outside strings JSON has no
// slash, so every one written is inside a string.
std::string dumped(const nlohmann::json& value, const std::string& stored) {
  std::string written;
  try {
    // Two blanks of indentation per level. With its default error handling dump throws on strings
    // that are not valid UTF-8, hence the try block.
    written = value.dump(2);
  } catch (const nlohmann::json::exception&) {
    return stored;
  }
  std::string escaped;
  escaped.reserve(written.size());
  for (const char c : written) {
    // "a/b" becomes "a\/b", which JSON reads as the same string. A slash stored already escaped is
    // not escaped twice, because parsing has removed the backslash before this point.
    if (c == '/') escaped += '\\';
    escaped += c;
  }
  return escaped;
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
    // An action without a case of its own is drawn in the neutral tint. Because of this default
    // the compiler gives no missing-case warning when an action is added, so a new one that
    // deserves a colour has to be entered by hand.
    default: return AuditTint::secondary;
  }
}

namespace auditentrytext {

std::vector<std::pair<std::string, std::string>> ordered(const AuditEntry::Details& details) {
  // The map already runs in code-point order of its keys, so a stable sort by rank keeps it
  // among keys of equal rank.
  std::vector<std::pair<std::string, std::string>> pairs(details.begin(), details.end());
  // Many keys share rank 500, and std::sort would be free to shuffle them. With the keys "actor",
  // "criteria", "name" and "zone" the result is "name", "actor", "zone", "criteria".
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const auto& a, const auto& b) { return rank(a.first) < rank(b.first); });
  return pairs;
}

std::string readable(const std::string& value) {
  // nlohmann::json keeps object keys in a std::map: written back, they come out sorted.
  const std::optional<nlohmann::json> structured = structuredValue(value);
  // Trimming serves only the JSON test: a value that is not structured is returned with its
  // surrounding blanks intact.
  return structured ? dumped(*structured, value) : value;
}

std::string summary(const AuditEntry::Details& details) {
  // The map runs in code-point order of its keys; values go as stored, JSON included.
  std::vector<std::string> pairs;
  // Pairs follow the map, not the reading order that ordered gives: "folder" comes before "name"
  // here.
  for (const auto& [key, value] : details) pairs.push_back(key + "=" + value);
  return joined(pairs, "  ");
}

std::string plainText(const AuditEntry& entry) {
  std::vector<std::string> lines;
  // Inside this lambda `label` is the parameter and hides the function of that name; the "Action"
  // line below calls the function.
  const auto line = [&](const char* label, const std::string& value) { lines.push_back(padded(label, 11) + value); };
  line("Entry", "#" + std::to_string(entry.seq));
  // Both forms are written: the label for reading, and the raw value in brackets, which identifies
  // the action whatever the interface language.
  line("Action", label(entry.action) + " (" + std::string(rawValue(entry.action)) + ")");
  line("When", Format::fullDate(entry.timestamp));
  line("Who", entry.actor);
  // An absent and an empty subject are treated alike: the line is left out instead of standing
  // there without a value.
  if (entry.subject && !entry.subject->empty()) line("Subject", *entry.subject);
  // Ten columns and a fixed blank make the same 11 as the labels above, but the blank also
  // separates keys that fill the column. "from" is padded to 10 and its value starts in column 12;
  // "approved_by" has 11 characters, so its value starts one column later. Values go in as stored,
  // without the layout of readable.
  for (const auto& [key, value] : entry.details) lines.push_back(padded(key, 10) + " " + value);
  line("Previous", entry.previousHash);
  line("Digest", entry.entryHash);
  return joined(lines, "\n");
}

}  // namespace auditentrytext

std::string holdReasonText(std::string_view reason) {
  const std::string text = unicode::trimmed(reason);
  // "not stated" is compared after trimming and exactly, case included; it is a stored English
  // marker, so it is replaced by the translated sentence. Any other reason is shown in the words
  // it was entered in.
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
  // Zero adds nothing, one has a wording without a number, and the counted wording starts at two.
  const auto pinned = static_cast<std::int64_t>(criteria.pinnedMessageHashes.size());
  if (pinned == 1) parts.push_back(translated(VB_TRANSLATE("Vellumbox", "one pinned message")));
  if (pinned >= 2)
    parts.push_back(fill(VB_TRANSLATE("Vellumbox", "%@ pinned messages"), {FormatterCache::shared().count(pinned)}));
  if (parts.empty()) return translated(VB_TRANSLATE("Vellumbox", "no criteria"));
  return joined(parts, middleDot);
}

std::string regimeNotesText(ComplianceRegime regime) {
  switch (regime) {
    case ComplianceRegime::swissGeBueV:
      return translated(VB_TRANSLATE("Vellumbox",
                                     "Immutability, proof of integrity and legibility over 10 years; storage on "
                                     "unalterable media or with equivalent technical protection (GeBüV Art. 9)."));
    case ComplianceRegime::germanGoBD:
      return translated(VB_TRANSLATE("Vellumbox",
                                     "Traceability, completeness, immutability and machine evaluability; procedural "
                                     "documentation required."));
    // These regimes leave the switch and use the policy's own notes as the translation key.
    // Without a default the compiler can warn when a regime is added and not handled here.
    case ComplianceRegime::euGDPR:
    case ComplianceRegime::secRule17a4: break;
  }
  return translated(std::string(notes(regime)));
}

// Only reportOnly is tested, so any other policy value reads as manual disposal; the two
// explanation functions below choose the same way and have to change together with this one.
std::string disposalLabel(DisposalPolicy policy) {
  return translated(policy == DisposalPolicy::reportOnly
                        ? VB_TRANSLATE("Vellumbox", "Report only \u2014 never delete anything")
                        : VB_TRANSLATE("Vellumbox", "Allow manual disposal after review"));
}

std::vector<std::string> policySummaryText(const RetentionPolicy& policy) {
  std::vector<std::string> regimes;
  for (ComplianceRegime r : policy.regimes) regimes.push_back(label(r));
  // Sorting the finished labels makes the line independent of the order in which the policy holds
  // its regimes. The comparison is by bytes, not by the rules of a language.
  std::sort(regimes.begin(), regimes.end());
  const auto onOff = [](bool on) {
    return translated(on ? VB_TRANSLATE("Vellumbox", "on") : VB_TRANSLATE("Vellumbox", "off"));
  };
  // These six lines are present for every policy, in this order; the lines on rules and on the
  // mirror copy follow only when they apply.
  std::vector<std::string> lines{
      regimes.empty() ? translated(VB_TRANSLATE("Vellumbox", "Regimes: none"))
                      : fill(VB_TRANSLATE("Vellumbox", "Regimes: %@"), {joined(regimes, ", ")}),
      fill(VB_TRANSLATE("Vellumbox", "Minimum retention: %@"), {Format::retentionCounting(policy)}),
      fill(VB_TRANSLATE("Vellumbox", "WORM enforcement: %@"), {onOff(policy.wormEnforcement)}),
      fill(VB_TRANSLATE("Vellumbox", "Crypto-shredding for erasure requests: %@"), {onOff(policy.cryptoShreddingEnabled)}),
      fill(VB_TRANSLATE("Vellumbox", "Disposal: %@"), {disposalLabel(policy.disposalPolicy)}),
      translated(VB_TRANSLATE("Vellumbox",
                              "Nothing is ever deleted on a schedule \u2014 there is no automatic disposal in any "
                              "setting."))};
  if (!policy.rules.empty())
    lines.push_back(fill(VB_TRANSLATE("Vellumbox", "Classification rules: %@"), {std::to_string(policy.rules.size())}));
  if (policy.has(ComplianceRegime::secRule17a4))
    lines.push_back(translated(VB_TRANSLATE(
        "Vellumbox", "SEC 17a-4 requires a duplicate copy on separate media \u2014 configure a mirror target.")));
  return lines;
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
  // The examined count comes first even when it is zero, so the line is never empty. It is passed
  // twice: as a number for choosing the wording and as formatted text to insert.
  std::vector<std::string> parts{
      countedFill("%@ message examined", VB_TRANSLATE_N("Vellumbox", "%@ messages examined"), outcome.examinedCount,
                  {format.count(outcome.examinedCount)})};
  if (outcome.heldBackCount > 0)
    parts.push_back(fill(VB_TRANSLATE("Vellumbox", "%@ held back by a legal hold"), {format.count(outcome.heldBackCount)}));
  if (outcome.nextExpiry) {
    parts.push_back(fill(VB_TRANSLATE("Vellumbox", "next reaches the end of its period on %@"),
                         {Format::dateOnly(outcome.nextExpiry)}));
    // The 90-day count is tied to the next expiry date: without such a date it is not mentioned,
    // even if it is above zero.
    if (outcome.expiringSoonCount > 0)
      parts.push_back(fill(VB_TRANSLATE("Vellumbox", "%@ within 90 days"), {format.count(outcome.expiringSoonCount)}));
  } else if (outcome.expiredCount == 0) {
    // Said only when no date lies ahead and nothing has expired. With three expired messages and
    // no next date neither branch adds a part, since the archive then does hold messages whose
    // period has ended.
    parts.push_back(translated(VB_TRANSLATE("Vellumbox", "nothing in the archive has an expiry date yet")));
  }
  return joined(parts, middleDot);
}

std::string retentionReviewNote(std::int64_t expired, std::int64_t heldBack) {
  // With nothing expired the held-back count is ignored and this sentence stands alone.
  if (expired == 0) return translated(VB_TRANSLATE("Vellumbox", "Nothing has passed its retention period"));
  FormatterCache& format = FormatterCache::shared();
  std::string note = fill(VB_TRANSLATE("Vellumbox", "%@ past their period"), {format.count(expired)});
  // The clause carries its own leading comma, so it is appended directly: 12 and 3 give "12 past
  // their period, 3 held back by a legal hold".
  if (heldBack >= 1) note += fill(VB_TRANSLATE("Vellumbox", ", %@ held back by a legal hold"), {format.count(heldBack)});
  return note;
}

// Singular and plural are whole sentences because verbs and pronouns change throughout, not just
// the noun. The singular has no placeholder, so the formatted count shows only in the plural.
std::string unencryptedNotDisposable(std::int64_t count) {
  return countedFill("One of the messages past their period was stored unencrypted, before crypto-shredding was "
                     "turned on: it has no key to destroy, so it cannot be disposed of and stays in the archive until "
                     "the archive is converted: \u201CConvert to Another Format\u2026\u201D stores every message "
                     "encrypted in the new archive, where it can be disposed of.",
                     VB_TRANSLATE_N("Vellumbox",
                                    "%@ of the messages past their period were stored unencrypted, before "
                                    "crypto-shredding was turned on: they have no key to destroy, so they cannot be "
                                    "disposed of and stay in the archive until the archive is converted: \u201CConvert "
                                    "to Another Format\u2026\u201D stores every message encrypted in the new archive, "
                                    "where they can be disposed of."),
                     count, {FormatterCache::shared().count(count)});
}

// Matches the text for disposal above, but speaks of erasing and of "these", so it relies on
// standing beside the messages it refers to. A change to the explanation or the suggested
// conversion belongs in both functions.
std::string unencryptedNotErasable(std::int64_t count) {
  return countedFill("One of these was stored unencrypted, before crypto-shredding was turned on: it has no key to "
                     "destroy, so it cannot be erased and stays in the archive until the archive is converted: "
                     "\u201CConvert to Another Format\u2026\u201D stores every message encrypted in the new archive, "
                     "where it can be erased.",
                     VB_TRANSLATE_N("Vellumbox",
                                    "%@ of these were stored unencrypted, before crypto-shredding was turned on: they "
                                    "have no key to destroy, so they cannot be erased and stay in the archive until "
                                    "the archive is converted: \u201CConvert to Another Format\u2026\u201D stores "
                                    "every message encrypted in the new archive, where they can be erased."),
                     count, {FormatterCache::shared().count(count)});
}

}  // namespace vb
