#pragma once
// One audit-journal entry and the two computations that chain the entries: the
// canonical payload and the entry hash. The JSON text of a line is never hashed.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "Compliance/Journal/AuditAction.h"
#include "Foundation/Bytes.h"
#include "Foundation/Date.h"

namespace vb {

struct AuditEntry {
  using Details = std::map<std::string, std::string>;

  std::int64_t seq = 0;
  Date timestamp;
  AuditAction action = AuditAction::archiveCreated;
  std::string actor;
  std::optional<std::string> subject;
  Details details;
  std::string previousHash;
  std::string entryHash;

  std::int64_t id() const { return seq; }

  // Lines "seq=", "ts=%.6f", "action=", "actor=", "subject=", one "d.key=value" per
  // detail (keys ordered by their NFC forms), "prev=", joined by LF without a final LF.
  // Actor, subject, detail keys and values are escaped: "\" -> "\\", LF -> "\n",
  // "=" -> "\u003d".
  static Bytes canonicalPayload(std::int64_t seq, Date timestamp, AuditAction action, std::string_view actor,
                                const std::optional<std::string>& subject, const Details& details,
                                std::string_view previousHash);
  // Lower-case hex SHA-256 of previousHash followed by the canonical payload.
  static std::string entryHashFor(std::string_view previousHash, ByteView canonicalPayload);
  // The hash recomputed from this entry's own fields (its own previousHash).
  std::string computedHash() const;

  // Compact JSON, members sorted by key, without the line feed. Throws when a text is
  // not valid UTF-8 (such an entry could not be read back as it was hashed).
  std::string jsonLine() const;
  // Nullopt for a line that is not an entry (torn, foreign, unknown action, wrong type).
  static std::optional<AuditEntry> fromJSONLine(std::string_view line);

  friend bool operator==(const AuditEntry&, const AuditEntry&) = default;
};

// A place in a journal: the seq and hash of the entry it ends with (0 and an empty hash
// for the place before the first entry).
struct JournalPosition {
  std::int64_t seq = 0;
  std::string hash;
  friend bool operator==(const JournalPosition&, const JournalPosition&) = default;
};

}  // namespace vb
