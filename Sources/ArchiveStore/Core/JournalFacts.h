#pragma once
// What an opening takes from the audit journal, read up to a place in it, and the record of
// it kept beside the journal (chain/journal.checkpoint), so that the next opening reads only
// the entries added since instead of the archive's whole history.
//
// The record is a shortcut to the answer a reading of the whole journal gives, never another
// answer. It is tied to the journal by the entry it ends with: it is taken only where the
// journal's line that ends at the recorded length is that entry, its hash recomputed from
// the line's own content, and the journal is then read from there, its chain verified from
// that entry on. A journal cut, put back, replaced or added to from elsewhere therefore
// either lacks that entry, and is read whole as before, or is read from a place its own
// chain verifies to. The record carries no key and needs none: whoever can write it can
// write the archive folder, and can already append entries whose chain verifies. The seal
// files, which are signed, are still held to the hashes of the entries they sign: a seal
// that signs an entry within the record whose hash the record does not hold has the
// journal read whole.
//
// The record also keeps what the opening reads of each seal file it was taken with (by the
// number in the file's name: the seal's number, the entry it signs and its hash, the count
// of messages and the key), not its signature, which Verify checks. While the seals folder
// still has a file of every number recorded, those are taken from the record and only the
// other files are read, so a seal file added since, such as one left in place when the
// folder was put back from an older backup, is always read and held against the journal. A
// recorded file gone has them all read. A seal file is created and never replaced; one
// rewritten in place under its name is, like a journal line altered within the record, not
// read again by the opening: Verify reads every file and names either.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ArchiveStore/Core/JournalledHolds.h"
#include "Compliance/Journal/AuditEntry.h"
#include "Compliance/Journal/AuditJournal.h"
#include "Compliance/Journal/Sealer.h"

namespace vb {

struct JournalFacts {
  // Where the reading ended, when the chain verified from the first entry to its last
  // line, which is complete; only such a reading is recorded.
  std::optional<AuditJournal::Prefix> verified;
  std::optional<std::int64_t> brokenAt;  // the entry from which the chain does not verify
  std::int64_t lastSeq = 0;
  // Seals the journal records ("chain.sealed").
  std::set<std::int64_t> sealsJournalled;
  // Seals a rebuild took the journal without, each with the entry that says so: that entry
  // counts only under a seal of the archive's key (MailArchive::sealsTheJournalLacks).
  std::map<std::int64_t, std::int64_t> sealsLeftBehind;
  // The hashes of the entries asked for (those seal files sign, the catalog's marker), each
  // as its first occurrence holds it.
  std::map<std::int64_t, std::string> hashes;
  std::vector<std::uint64_t> ingested;  // fingerprints of the stored messages' digests
  JournalledHolds holds;
  // The entries the opening's checks read again, in journal order: holds placed and
  // released, erasures and retention runs, and those recording the retention policy.
  std::vector<AuditEntry> entries;
  // The seal files the reading was taken with, as the opening reads them.
  Sealer::SealsByFile sealFiles;

  // The detail of a rebuild's entry that names the seals it took the journal without.
  static constexpr const char* sealsLeftBehindKey = "seals_past_the_journal";

  // Takes in the next entry.
  void read(const AuditEntry& entry);
  // The fingerprint `ingested` keeps of a message's digest: the same in every build.
  static std::uint64_t fingerprint(std::string_view digest);

  // The record beside `journal`.
  static std::filesystem::path recordPath(const std::filesystem::path& journal);
  // Nullopt when there is none, or it is damaged, cut short or of a form not known here.
  static std::optional<JournalFacts> load(const std::filesystem::path& record);
  // Replaces the record atomically, owner-only. Only a verified reading is recorded.
  void save(const std::filesystem::path& record) const;
};

}  // namespace vb
