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
struct KeyWords {
  const char* key;
  const char* words;  // English, looked up in the interface language
};

// In code-point order of the keys.
constexpr KeyWords namedKeys[] = {
    {"account", VB_TRANSLATE("Vellumbox", "account")},
    {"action", VB_TRANSLATE("Vellumbox", "action")},
    {"added", VB_TRANSLATE("Vellumbox", "added")},
    {"adopted", VB_TRANSLATE("Vellumbox", "adopted")},
    {"already_erased", VB_TRANSLATE("Vellumbox", "already erased")},
    {"applies_to", VB_TRANSLATE("Vellumbox", "applies to")},
    {"approved_by", VB_TRANSLATE("Vellumbox", "approved by")},
    {"approved_count", VB_TRANSLATE("Vellumbox", "approved")},
    {"at", VB_TRANSLATE("Vellumbox", "at")},
    {"attach", VB_TRANSLATE("Vellumbox", "attach files")},
    {"attachments", VB_TRANSLATE("Vellumbox", "attachments")},
    {"attachments_embedded", VB_TRANSLATE("Vellumbox", "attachments embedded")},
    {"attachments_erased", VB_TRANSLATE("Vellumbox", "attachments erased")},
    {"attachments_left_out", VB_TRANSLATE("Vellumbox", "attachments left out")},
    {"author", VB_TRANSLATE("Vellumbox", "author")},
    {"authorised_by", VB_TRANSLATE("Vellumbox", "authorised by")},
    {"automerge", VB_TRANSLATE("Vellumbox", "automatic merge")},
    {"bimi", VB_TRANSLATE("Vellumbox", "BIMI logos")},
    {"blobs", VB_TRANSLATE("Vellumbox", "attachment files")},
    {"bodies", VB_TRANSLATE("Vellumbox", "message bodies")},
    {"body_shards", VB_TRANSLATE("Vellumbox", "body files")},
    {"by", VB_TRANSLATE("Vellumbox", "by")},
    {"bytes", VB_TRANSLATE("Vellumbox", "bytes")},
    {"bytes_in", VB_TRANSLATE("Vellumbox", "bytes read")},
    {"bytes_out", VB_TRANSLATE("Vellumbox", "bytes stored")},
    {"cancelled", VB_TRANSLATE("Vellumbox", "cancelled")},
    {"carried_from", VB_TRANSLATE("Vellumbox", "carried over from")},
    {"chain", VB_TRANSLATE("Vellumbox", "chain")},
    {"checks", VB_TRANSLATE("Vellumbox", "checks")},
    {"class", VB_TRANSLATE("Vellumbox", "class")},
    {"classes", VB_TRANSLATE("Vellumbox", "classes")},
    {"codec", VB_TRANSLATE("Vellumbox", "codec")},
    {"colour", VB_TRANSLATE("Vellumbox", "colour")},
    {"completed_after_interruption", VB_TRANSLATE("Vellumbox", "completed after an interruption")},
    {"completed_by", VB_TRANSLATE("Vellumbox", "completed by")},
    {"compression", VB_TRANSLATE("Vellumbox", "compression")},
    {"control", VB_TRANSLATE("Vellumbox", "control")},
    {"created_at", VB_TRANSLATE("Vellumbox", "created")},
    {"crisismerge", VB_TRANSLATE("Vellumbox", "merge after a crisis")},
    {"criteria", VB_TRANSLATE("Vellumbox", "criteria")},
    {"crypto_shredding", VB_TRANSLATE("Vellumbox", "crypto-shredding")},
    {"custodian", VB_TRANSLATE("Vellumbox", "custodian")},
    {"deep", VB_TRANSLATE("Vellumbox", "deep")},
    {"definition", VB_TRANSLATE("Vellumbox", "definition")},
    {"deleted", VB_TRANSLATE("Vellumbox", "deleted")},
    {"departed", VB_TRANSLATE("Vellumbox", "departed")},
    {"detail", VB_TRANSLATE("Vellumbox", "detail")},
    {"dictionaries_damaged", VB_TRANSLATE("Vellumbox", "dictionaries damaged")},
    {"dictionaries_repaired", VB_TRANSLATE("Vellumbox", "dictionaries repaired")},
    {"dictionary", VB_TRANSLATE("Vellumbox", "dictionary")},
    {"digest_list", VB_TRANSLATE("Vellumbox", "digest list")},
    {"digest_list_sha256", VB_TRANSLATE("Vellumbox", "SHA-256 of the digest list")},
    {"disposal_policy", VB_TRANSLATE("Vellumbox", "disposal")},
    {"duplicates", VB_TRANSLATE("Vellumbox", "duplicates")},
    {"enabled", VB_TRANSLATE("Vellumbox", "on")},
    {"encoded", VB_TRANSLATE("Vellumbox", "stored form")},
    {"entries", VB_TRANSLATE("Vellumbox", "entries")},
    {"erased", VB_TRANSLATE("Vellumbox", "erased")},
    {"error", VB_TRANSLATE("Vellumbox", "error")},
    {"estimated", VB_TRANSLATE("Vellumbox", "estimated")},
    {"evidence", VB_TRANSLATE("Vellumbox", "evidence")},
    {"failed", VB_TRANSLATE("Vellumbox", "failed")},
    {"failed_checks", VB_TRANSLATE("Vellumbox", "failed checks")},
    {"fetched_linked_resources", VB_TRANSLATE("Vellumbox", "linked content fetched")},
    {"file", VB_TRANSLATE("Vellumbox", "file")},
    {"financial_year_end_month", VB_TRANSLATE("Vellumbox", "financial year ends in month")},
    {"folder", VB_TRANSLATE("Vellumbox", "folder")},
    {"folder_id", VB_TRANSLATE("Vellumbox", "mailbox number")},
    {"folders_combined", VB_TRANSLATE("Vellumbox", "mailboxes combined")},
    {"folders_moved", VB_TRANSLATE("Vellumbox", "mailboxes moved")},
    {"format", VB_TRANSLATE("Vellumbox", "format")},
    {"format_version", VB_TRANSLATE("Vellumbox", "format version")},
    {"from", VB_TRANSLATE("Vellumbox", "from")},
    {"from_archive", VB_TRANSLATE("Vellumbox", "from archive")},
    {"from_compression", VB_TRANSLATE("Vellumbox", "compression before")},
    {"from_financial_year_end_month", VB_TRANSLATE("Vellumbox", "financial year end before")},
    {"from_head", VB_TRANSLATE("Vellumbox", "journal head before")},
    {"from_name", VB_TRANSLATE("Vellumbox", "sender name")},
    {"from_regimes", VB_TRANSLATE("Vellumbox", "regimes before")},
    {"from_years", VB_TRANSLATE("Vellumbox", "years before")},
    {"gravatar", VB_TRANSLATE("Vellumbox", "Gravatar pictures")},
    {"hashsize", VB_TRANSLATE("Vellumbox", "digest size")},
    {"head", VB_TRANSLATE("Vellumbox", "journal head")},
    {"held_back", VB_TRANSLATE("Vellumbox", "held back")},
    {"held_messages", VB_TRANSLATE("Vellumbox", "held messages")},
    {"hits", VB_TRANSLATE("Vellumbox", "hits")},
    {"hold", VB_TRANSLATE("Vellumbox", "legal hold")},
    {"holds", VB_TRANSLATE("Vellumbox", "legal holds")},
    {"host", VB_TRANSLATE("Vellumbox", "server")},
    {"id", VB_TRANSLATE("Vellumbox", "identifier")},
    {"ids", VB_TRANSLATE("Vellumbox", "identifiers")},
    {"index_shards", VB_TRANSLATE("Vellumbox", "index files")},
    {"intent_seq", VB_TRANSLATE("Vellumbox", "intent entry")},
    {"into", VB_TRANSLATE("Vellumbox", "into")},
    {"item", VB_TRANSLATE("Vellumbox", "item")},
    {"journal_length", VB_TRANSLATE("Vellumbox", "journal entries")},
    {"kept", VB_TRANSLATE("Vellumbox", "kept")},
    {"key", VB_TRANSLATE("Vellumbox", "key")},
    {"language", VB_TRANSLATE("Vellumbox", "language")},
    {"last_control_at", VB_TRANSLATE("Vellumbox", "last control")},
    {"last_control_by", VB_TRANSLATE("Vellumbox", "last control by")},
    {"limit", VB_TRANSLATE("Vellumbox", "limit")},
    {"linked_pictures_failed", VB_TRANSLATE("Vellumbox", "linked pictures not fetched")},
    {"linked_pictures_fetched", VB_TRANSLATE("Vellumbox", "linked pictures fetched")},
    {"mailbox", VB_TRANSLATE("Vellumbox", "mailbox")},
    {"mailboxes", VB_TRANSLATE("Vellumbox", "mailboxes")},
    {"matches", VB_TRANSLATE("Vellumbox", "matches")},
    {"memberships", VB_TRANSLATE("Vellumbox", "mailbox entries")},
    {"memberships_replaced", VB_TRANSLATE("Vellumbox", "mailbox entries replaced")},
    {"message_id", VB_TRANSLATE("Vellumbox", "Message-ID")},
    {"message_ids", VB_TRANSLATE("Vellumbox", "message numbers")},
    {"messages", VB_TRANSLATE("Vellumbox", "messages")},
    {"messages_current", VB_TRANSLATE("Vellumbox", "messages now")},
    {"messages_kept", VB_TRANSLATE("Vellumbox", "messages kept")},
    {"method", VB_TRANSLATE("Vellumbox", "method")},
    {"missing", VB_TRANSLATE("Vellumbox", "missing")},
    {"mode", VB_TRANSLATE("Vellumbox", "mode")},
    {"moved", VB_TRANSLATE("Vellumbox", "moved")},
    {"moved_to", VB_TRANSLATE("Vellumbox", "moved to")},
    {"name", VB_TRANSLATE("Vellumbox", "name")},
    {"not_mail", VB_TRANSLATE("Vellumbox", "not mail")},
    {"note", VB_TRANSLATE("Vellumbox", "note")},
    {"notes", VB_TRANSLATE("Vellumbox", "notes")},
    {"open_links", VB_TRANSLATE("Vellumbox", "open links")},
    {"origin", VB_TRANSLATE("Vellumbox", "origin")},
    {"origin_source", VB_TRANSLATE("Vellumbox", "original source")},
    {"outstanding", VB_TRANSLATE("Vellumbox", "outstanding")},
    {"outstanding_requirements", VB_TRANSLATE("Vellumbox", "requirements outstanding")},
    {"packs", VB_TRANSLATE("Vellumbox", "pack files")},
    {"packs_done", VB_TRANSLATE("Vellumbox", "pack files done")},
    {"pages_set_plainly", VB_TRANSLATE("Vellumbox", "set plainly")},
    {"participant", VB_TRANSLATE("Vellumbox", "participant")},
    {"partly_listed", VB_TRANSLATE("Vellumbox", "stored partly listed")},
    {"past_retention", VB_TRANSLATE("Vellumbox", "past retention")},
    {"path", VB_TRANSLATE("Vellumbox", "path")},
    {"problem", VB_TRANSLATE("Vellumbox", "problem")},
    {"procedure", VB_TRANSLATE("Vellumbox", "procedure")},
    {"reason", VB_TRANSLATE("Vellumbox", "reason")},
    {"recovered_to", VB_TRANSLATE("Vellumbox", "recovered to")},
    {"recovered_without_line", VB_TRANSLATE("Vellumbox", "recovered without index line")},
    {"regimes", VB_TRANSLATE("Vellumbox", "regimes")},
    {"reimport_manifest", VB_TRANSLATE("Vellumbox", "re-import list")},
    {"reindexed", VB_TRANSLATE("Vellumbox", "reindexed")},
    {"remote_content", VB_TRANSLATE("Vellumbox", "remote content")},
    {"removed_leftovers", VB_TRANSLATE("Vellumbox", "leftovers removed")},
    {"repair", VB_TRANSLATE("Vellumbox", "repair")},
    {"requester", VB_TRANSLATE("Vellumbox", "requested by")},
    {"result", VB_TRANSLATE("Vellumbox", "result")},
    {"retention_years", VB_TRANSLATE("Vellumbox", "years kept")},
    {"returned", VB_TRANSLATE("Vellumbox", "returned")},
    {"rows", VB_TRANSLATE("Vellumbox", "rows")},
    {"rule", VB_TRANSLATE("Vellumbox", "rule")},
    {"rules", VB_TRANSLATE("Vellumbox", "rules")},
    {"run", VB_TRANSLATE("Vellumbox", "run")},
    {"schedule", VB_TRANSLATE("Vellumbox", "schedule")},
    {"second_copy", VB_TRANSLATE("Vellumbox", "second copy")},
    {"settings", VB_TRANSLATE("Vellumbox", "settings")},
    {"signed_by", VB_TRANSLATE("Vellumbox", "signed by")},
    {"size", VB_TRANSLATE("Vellumbox", "size")},
    {"skipped", VB_TRANSLATE("Vellumbox", "skipped")},
    {"skipped_already_erased", VB_TRANSLATE("Vellumbox", "skipped, already erased")},
    {"skipped_on_hold", VB_TRANSLATE("Vellumbox", "skipped, on legal hold")},
    {"smartFolders", VB_TRANSLATE("Vellumbox", "smart folders")},
    {"source", VB_TRANSLATE("Vellumbox", "source")},
    {"source_head", VB_TRANSLATE("Vellumbox", "source journal head")},
    {"source_messages", VB_TRANSLATE("Vellumbox", "messages in the source")},
    {"source_name", VB_TRANSLATE("Vellumbox", "source name")},
    {"statement", VB_TRANSLATE("Vellumbox", "statement")},
    {"stillPresent", VB_TRANSLATE("Vellumbox", "still present")},
    {"stored", VB_TRANSLATE("Vellumbox", "stored")},
    {"subject", VB_TRANSLATE("Vellumbox", "subject")},
    {"summary", VB_TRANSLATE("Vellumbox", "summary")},
    {"swept_incomplete_rows", VB_TRANSLATE("Vellumbox", "incomplete rows removed")},
    {"tag", VB_TRANSLATE("Vellumbox", "tag")},
    {"tags", VB_TRANSLATE("Vellumbox", "tags")},
    {"team", VB_TRANSLATE("Vellumbox", "team")},
    {"timestamp_authority", VB_TRANSLATE("Vellumbox", "time-stamp authority")},
    {"title", VB_TRANSLATE("Vellumbox", "title")},
    {"to", VB_TRANSLATE("Vellumbox", "to")},
    {"to_archive", VB_TRANSLATE("Vellumbox", "to archive")},
    {"to_compression", VB_TRANSLATE("Vellumbox", "compression after")},
    {"to_financial_year_end_month", VB_TRANSLATE("Vellumbox", "financial year end after")},
    {"to_regimes", VB_TRANSLATE("Vellumbox", "regimes after")},
    {"to_years", VB_TRANSLATE("Vellumbox", "years after")},
    {"truncated", VB_TRANSLATE("Vellumbox", "cut short")},
    {"uid", VB_TRANSLATE("Vellumbox", "server UID")},
    {"uids", VB_TRANSLATE("Vellumbox", "server UIDs")},
    {"unreadable_lines", VB_TRANSLATE("Vellumbox", "unreadable lines")},
    {"username", VB_TRANSLATE("Vellumbox", "user name")},
    {"viewer", VB_TRANSLATE("Vellumbox", "viewer")},
    {"was", VB_TRANSLATE("Vellumbox", "was")},
    {"why", VB_TRANSLATE("Vellumbox", "why")},
    {"within_retention", VB_TRANSLATE("Vellumbox", "within retention")},
    {"worm", VB_TRANSLATE("Vellumbox", "write-once storage")},
    {"written", VB_TRANSLATE("Vellumbox", "written")},
};
static_assert(std::is_sorted(std::begin(namedKeys), std::end(namedKeys), [](const KeyWords& a, const KeyWords& b) {
  return std::string_view(a.key) < std::string_view(b.key);
}));

// A key the table does not know, in words all the same: "bytes_in" and "bytesIn" read "bytes in".
std::string spelledOut(const std::string& key) {
  std::string words;
  for (const char c : key) {
    if (c == '_') {
      words += ' ';
    } else if (c >= 'A' && c <= 'Z') {
      if (!words.empty() && words.back() != ' ') words += ' ';
      words += static_cast<char>(c - 'A' + 'a');
    } else {
      words += c;
    }
  }
  return words;
}

// Why a linked picture could not be fetched, in the interface language (the journal keeps
// the fetch's own English words).
void translateLinkedPictureReasons(nlohmann::json& value) {
  if (value.is_object()) {
    const bool linkedPicture = value.contains("address") && value.contains("message");
    for (auto member = value.begin(); member != value.end(); ++member) {
      if (linkedPicture && member.key() == "reason" && member.value().is_string())
        member.value() = linkedPictureReason(member.value().get<std::string>());
      else
        translateLinkedPictureReasons(member.value());
    }
  } else if (value.is_array()) {
    for (nlohmann::json& element : value) translateLinkedPictureReasons(element);
  }
}

// A JSON object or array written for people; nothing for any other value.
std::optional<nlohmann::json> structuredValue(const std::string& value) {
  const std::string_view trimmed = trimmedJSONSpace(value);
  if (trimmed.empty() || (trimmed.front() != '{' && trimmed.front() != '[')) return std::nullopt;
  nlohmann::json parsed = nlohmann::json::parse(trimmed, nullptr, false);
  if (parsed.is_discarded() || !(parsed.is_object() || parsed.is_array())) return std::nullopt;
  translateLinkedPictureReasons(parsed);
  return parsed;
}

// Written back as text, forward slashes escaped as JSON writers commonly do (a\/b); the
// stored text when the value cannot be written (invalid UTF-8). Outside strings JSON has no
// slash, so every one written is inside a string.
std::string dumped(const nlohmann::json& value, int indent, const std::string& stored) {
  std::string written;
  try {
    written = value.dump(indent);
  } catch (const nlohmann::json::exception&) {
    return stored;
  }
  std::string escaped;
  escaped.reserve(written.size());
  for (const char c : written) {
    if (c == '/') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// The archive's own words among the values, in the interface language: yes and no, where
// a message came from, a built-in retention class, what a print held. Names, numbers and
// digests stay as recorded.
std::optional<std::string> valueWord(const std::string& key, const std::string& value) {
  static constexpr std::pair<const char*, const char*> words[] = {
      {"yes", VB_TRANSLATE("Vellumbox", "yes")},
      {"no", VB_TRANSLATE("Vellumbox", "no")},
      {"included", VB_TRANSLATE("Vellumbox", "included")},
      {"headers only", VB_TRANSLATE("Vellumbox", "headers only")}};
  for (const auto& [stored, english] : words)
    if (value == stored) return translated(english);
  if (key == "origin" && value == "received") return translated(VB_TRANSLATE("Vellumbox", "received"));
  if (key == "origin" && value == "reconstructed") return translated(VB_TRANSLATE("Vellumbox", "reconstructed"));
  // The reasons the archive itself writes (a person's typed reason is kept as typed).
  static constexpr std::pair<const char*, const char*> reasons[] = {
      {"index rules changed", VB_TRANSLATE("Vellumbox", "index rules changed")},
      {"no content key could be read from keys/content-keys.sqlite",
       VB_TRANSLATE("Vellumbox", "no content key could be read from keys/content-keys.sqlite")},
      {"released before it was carried over", VB_TRANSLATE("Vellumbox", "released before it was carried over")}};
  if (key == "reason")
    for (const auto& [stored, english] : reasons)
      if (value == stored) return translated(english);
  if (key == "disposal_policy")
    if (const std::optional<DisposalPolicy> policy = fromRaw<DisposalPolicy>(value)) return disposalLabel(*policy);
  if (key == "class")
    for (const RetentionClass& builtIn : RetentionClass::builtIn())
      if (builtIn.identifier == value) return translated(builtIn.label);
  return std::nullopt;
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
  const auto* named = std::lower_bound(std::begin(namedKeys), std::end(namedKeys), key,
                                       [](const KeyWords& entry, const std::string& wanted) { return entry.key < wanted; });
  if (named != std::end(namedKeys) && named->key == key) return translated(named->words);
  return spelledOut(key);
}

std::string readable(const std::string& value) {
  // nlohmann::json keeps object keys in a std::map: written back, they come out sorted.
  const std::optional<nlohmann::json> structured = structuredValue(value);
  return structured ? dumped(*structured, 2, value) : value;
}

std::string shownValue(const std::string& key, const std::string& value) {
  if (const std::optional<std::string> word = valueWord(key, value)) return *word;
  return readable(value);
}

std::string shownSubject(const AuditEntry& entry) {
  const std::string subject = entry.subject.value_or("");
  if (entry.action == AuditAction::messageExported) {
    if (subject == "printed") return translated(VB_TRANSLATE("Vellumbox", "printed"));
    if (subject == "table") return translated(VB_TRANSLATE("Vellumbox", "table"));
  }
  return subject;
}

std::string summary(const AuditEntry::Details& details) {
  std::vector<std::string> pairs;
  for (const auto& [key, value] : details) {
    if (const std::optional<std::string> word = valueWord(key, value)) {
      pairs.push_back(keyLabel(key) + ": " + *word);
      continue;
    }
    const std::optional<nlohmann::json> structured = structuredValue(value);
    pairs.push_back(keyLabel(key) + ": " + (structured ? dumped(*structured, -1, value) : value));
  }
  return joined(pairs, " \u00b7 ");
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

std::string linkedPictureReason(std::string_view stored) {
  const std::string text(stored);
  const auto number = [&](std::string_view before, std::string_view after) -> std::optional<std::string> {
    if (!text.starts_with(before) || !text.ends_with(after) || text.size() <= before.size() + after.size())
      return std::nullopt;
    const std::string digits = text.substr(before.size(), text.size() - before.size() - after.size());
    if (digits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return digits;
  };
  if (const auto megabytes = number("larger than ", " MB"))
    return fill(VB_TRANSLATE("Vellumbox", "larger than %@ MB"), {*megabytes});
  if (const auto status = number("HTTP ", ""))
    return fill(VB_TRANSLATE("Vellumbox", "the server answered with status %@"), {*status});
  if (const auto most = number("more than ", " linked pictures in the message"))
    return fill(VB_TRANSLATE("Vellumbox", "more than %@ linked pictures in the message"), {*most});
  static constexpr const char* fixed[] = {
      VB_TRANSLATE("Vellumbox", "no reply in time"),
      VB_TRANSLATE("Vellumbox", "not a picture"),
      VB_TRANSLATE("Vellumbox", "the time for the message's linked pictures ran out"),
      VB_TRANSLATE("Vellumbox", "the HTTP client library (libcurl) could not be loaded"),
      VB_TRANSLATE("Vellumbox", "the HTTP client could not be started")};
  for (const char* reason : fixed)
    if (text == reason) return translated(reason);
  // Anything else is the HTTP client's own English, told by what it concerns.
  const std::string lower = unicode::asciiLowercased(text);
  const auto mentions = [&](std::string_view word) { return lower.find(word) != std::string::npos; };
  if (mentions("redirect"))
    return translated(VB_TRANSLATE("Vellumbox", "it was redirected too often"));
  if (mentions("protocol") || mentions("not supported"))
    return translated(VB_TRANSLATE("Vellumbox", "it was redirected to an address that is not http or https"));
  if (mentions("resolve"))
    return translated(VB_TRANSLATE("Vellumbox", "the server's name could not be found"));
  if (mentions("ssl") || mentions("tls") || mentions("certificate"))
    return translated(VB_TRANSLATE("Vellumbox", "the server's certificate was not accepted"));
  if (mentions("connect"))
    return translated(VB_TRANSLATE("Vellumbox", "the server could not be reached"));
  return translated(VB_TRANSLATE("Vellumbox", "the picture could not be fetched"));
}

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
    case ComplianceRegime::euGDPR:
    case ComplianceRegime::secRule17a4: break;
  }
  return translated(std::string(notes(regime)));
}

std::string disposalLabel(DisposalPolicy policy) {
  return translated(policy == DisposalPolicy::reportOnly
                        ? VB_TRANSLATE("Vellumbox", "Report only \u2014 never delete anything")
                        : VB_TRANSLATE("Vellumbox", "Allow manual disposal after review"));
}

std::vector<std::string> policySummaryText(const RetentionPolicy& policy) {
  std::vector<std::string> regimes;
  for (ComplianceRegime r : policy.regimes) regimes.push_back(label(r));
  std::sort(regimes.begin(), regimes.end());
  const auto onOff = [](bool on) {
    return translated(on ? VB_TRANSLATE("Vellumbox", "on") : VB_TRANSLATE("Vellumbox", "off"));
  };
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
