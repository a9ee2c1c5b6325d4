#pragma once
// File names of exported messages: a user's pattern with placeholders such as
// "{yyyy}-{MM}-{dd} - {subject}" filled from one message, cleaned so that the name can
// never leave its folder or hide itself, and capped at 200 characters and 200 bytes.
// Folder paths of mailboxes are cleaned level by level the same way.
#include <array>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "Foundation/Date.h"

namespace vb {

struct ExportNaming {
  enum class Placeholder { year, month, day, hour, minute, second, subject, from, to, folder, messageID, sequence };
  static constexpr std::array allPlaceholders{
      Placeholder::year,    Placeholder::month, Placeholder::day,  Placeholder::hour,
      Placeholder::minute,  Placeholder::second, Placeholder::subject, Placeholder::from,
      Placeholder::to,      Placeholder::folder, Placeholder::messageID, Placeholder::sequence};
  // "yyyy", "MM", "dd", "HH", "mm", "ss", "subject", "from", "to", "folder", "id", "seq".
  static std::string_view rawValue(Placeholder placeholder);
  // Exact match of one of the twelve raw values.
  static std::optional<Placeholder> placeholderFromRaw(std::string_view text);
  // "{" + raw value + "}".
  static std::string token(Placeholder placeholder);
  // What the export sheet says about the placeholder ("Year, four digits").
  static std::string_view explanation(Placeholder placeholder);

  static constexpr std::size_t maximumLength = 200;  // characters, and bytes of UTF-8
  static constexpr std::string_view dateAndSubject = "{yyyy}-{MM}-{dd} - {subject}";
  static constexpr std::string_view dateTimeAndSubject = "{yyyy}-{MM}-{dd} {HH}.{mm}.{ss} - {subject}";
  static constexpr std::string_view sequenceAndHash = "{seq}-{id}";

  std::string pattern;

  // The file name (without extension) of one message. The date parts are taken in
  // `timeZone` (an IANA name; empty for the user's current zone). The pattern's own text
  // is cleaned like the values, so no pattern can put a folder separator into a name.
  // Never fails: what comes out empty is "message".
  std::string name(std::optional<Date> date, std::string_view subject, std::string_view from, std::string_view to,
                   std::string_view folder, std::string_view identifier, std::int64_t sequence,
                   const std::string& timeZone = {}) const;

  // Whether the pattern holds a placeholder that tells messages apart.
  bool distinguishesMessages() const;

  // A mailbox path as a relative folder path of cleaned levels joined by "/"; never
  // "", ".", ".." or absolute; "INBOX" when nothing usable is left.
  static std::string folderPath(std::string_view mailboxPath);

  // One value made fit for a name: control characters become blanks, "/", ":" and "\"
  // become "-", leading dots and horizontal blanks at both ends are removed.
  static std::string sanitised(std::string_view value);
  // A finished name: trimmed, cut to 200 characters and 200 bytes, no trailing dots;
  // "message" when empty.
  static std::string trimmed(std::string_view name);

  friend bool operator==(const ExportNaming&, const ExportNaming&) = default;
};

// Stored form: {"pattern": …}; the key is required (nlohmann::json::exception otherwise).
void to_json(nlohmann::json& json, const ExportNaming& naming);
void from_json(const nlohmann::json& json, ExportNaming& naming);

// Unique names within one folder of one export; names that differ only in letter case
// count as the same.
struct ExportNameAllocator {
  std::set<std::string> taken;  // lower-cased

  // base + "." + ext, or base + " (n)" + "." + ext with the first free n from 2, the base
  // shortened so that base and suffix stay within 200 bytes. Records the result.
  std::string claim(std::string_view base, std::string_view extension);
};

}  // namespace vb
