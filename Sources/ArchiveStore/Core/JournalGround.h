#pragma once
// The one rule for every act that lets mail go: erasing a message or destroying its key,
// releasing a hold, disposing, shortening a period, applying a policy. Such an act rests
// only on journal entries of a chain that verifies from the journal's first entry and that
// agrees with the seal files and the catalog's marker. Entries past a break, entries of a
// journal that is not this archive's, and every record outside the chain (the catalog and
// its notes, the checkpoint beside the journal, archive.json, recovery lines) may make the
// archive keep more, never less: a hold they place is taken, a release, an erasure, a
// reclassification or a policy they record is not.
//
// The opening, the rebuild, merge, conversion, Apply and disposal ask here which entries
// ground such an act. A rebuild that takes a journal the opening refused records in its
// own entry the entries it set aside, so that every later reading sets them aside too,
// also once the journal no longer disagrees with the catalog it built.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ArchiveStore/Core/JournalFacts.h"
#include "ArchiveStore/Core/JournalledHolds.h"
#include "Compliance/Journal/AuditEntry.h"
#include "Compliance/RetentionPolicy.h"

namespace vb {

class JournalGround {
 public:
  // Every entry grounds: a journal whose whole chain verifies and agrees with its records.
  JournalGround() = default;

  // The ground of a journal as `facts` read it: entries from its break on never ground;
  // when `disagrees` (the journal is cut, replaced, spliced, or lacks entries its seal files
  // sign), only the entries up to `confirmed` do, the last entry a seal file or the
  // catalog's marker holds with its hash (0: none). Entries an earlier rebuild set aside
  // (`facts.entries`) never ground.
  static JournalGround of(const JournalFacts& facts, bool disagrees, std::int64_t confirmed);

  bool grounds(std::int64_t seq) const;
  bool grounds(const AuditEntry& entry) const { return grounds(entry.seq); }
  // Whether every entry of the journal grounds.
  bool whole() const { return !end_ && setAside_.empty(); }
  // The last entry that grounds, when those after it do not.
  std::optional<std::int64_t> end() const { return end_; }
  std::int64_t lastSeq() const { return lastSeq_; }

  // The holds as `entries` (journal order) leave them: every placement is taken, a release
  // only from an entry that grounds.
  JournalledHolds holds(const std::vector<AuditEntry>& entries) const;
  // The policy the last grounding entry that records one sets.
  std::optional<RetentionPolicy> lastPolicy(const std::vector<AuditEntry>& entries) const;

  // The entries that do not ground, as "first-last" ranges apart by ", ", for the entry of
  // a rebuild that took the journal as it is; nothing when every entry grounds.
  std::optional<std::string> setAsideText() const;
  // The detail of a rebuild's entry that names the entries it set aside.
  static constexpr const char* setAsideKey = "entries_set_aside";
  // The ranges such a detail names; none where it does not read.
  static std::vector<std::pair<std::int64_t, std::int64_t>> rangesOf(const std::string& text);

 private:
  std::optional<std::int64_t> end_;
  std::int64_t lastSeq_ = 0;
  std::vector<std::pair<std::int64_t, std::int64_t>> setAside_;
};

}  // namespace vb
