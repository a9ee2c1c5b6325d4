#pragma once
// Verifies an open archive end to end and reports every check in a ComplianceReport: the
// audit chain, the seals and their anchor in the chain, the sealed pack files and the
// dictionary files against what the archive recorded about them, write protection, the
// catalog database, the content keys, the search index, the regimes' own checks and, in
// deep mode, every live message re-read from its pack and re-hashed.
//
// Everything checked is read from the files themselves, never from what the archive
// remembers in memory, and a damaged place never stops the verification: each check
// reports every failure it found, by name. The only change to the archive is one journal
// entry ("integrity.verified" or "integrity.failed"); it never seals.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ArchiveStore/Core/MailArchive.h"
#include "Compliance/ComplianceReport.h"
#include "Foundation/CancellationToken.h"
#include "Foundation/Date.h"
#include "Foundation/Notice.h"

namespace vb {

// What a verification is checking.
enum class IntegrityPhaseKind { auditChain, seals, packFiles, messages };
using IntegrityPhase = Notice<IntegrityPhaseKind>;

// How far a verification has come, handed to the caller's callback.
struct IntegrityProgress {
  std::int64_t checked = 0;   // items done in the current phase
  std::int64_t total = 0;     // items in the phase; 0 while indeterminate
  std::int64_t failures = 0;  // failures found so far in the phase
  IntegrityPhase phase;
  bool indeterminate = false;
  friend bool operator==(const IntegrityProgress&, const IntegrityProgress&) = default;
};

class IntegrityVerifier {
 public:
  using Progress = std::function<void(const IntegrityProgress&)>;

  // Progress is reported at most every this many messages of the deep walk, and at most
  // once per ProgressThrottle interval.
  static constexpr std::int64_t progressInterval = 250;
  // Failures named one by one in a check's detail; the rest are counted.
  static constexpr std::size_t namedFailureLimit = 20;

  explicit IntegrityVerifier(MailArchive& archive) : archive_(archive) {}

  // Runs every check; `deep` adds re-reading every live message and SQLite's full
  // integrity check. Synchronous; the callback runs on the caller's thread.
  // Throws the catalog's error when its figures, pack list, live-message count or walk,
  // hold list or expiry count cannot be read, and the journal's error when the closing
  // entry cannot be written. A read-only archive (or journal) writes nothing and still
  // gets its report. Cancelled, it stops within a pack file or a few messages (its catalog
  // statements are interrupted), journals nothing and throws OperationCancelled.
  ComplianceReport verifyIntegrity(bool deep, const Progress& progress = {}, const CancellationToken& cancel = {});

 private:
  using Check = ComplianceReport::Check;

  // What the catalog holds and the journal records that the other lacks.
  struct Disagreement {
    std::int64_t messages = 0;
    std::int64_t holds = 0;
    std::int64_t erasures = 0;
    bool any() const { return messages > 0 || holds > 0 || erasures > 0; }
  };
  struct Agreement {
    Disagreement notJournalled;  // in the catalog, not in the journal
    Disagreement notInCatalog;   // in the journal, not in the catalog
    // The journal shorter than, or other than, the one the catalog last saw.
    std::optional<MailArchive::JournalShortfall> shortfall;
  };
  // The catalog's stored messages, holds and erasures held against the journal's record
  // of them; the seal numbers the journal's "chain.sealed" entries name.
  // `changedToKeys` receives the signing keys the journal records changing to.
  Agreement catalogAgainstJournal(std::set<std::int64_t>& journalledSeals, std::set<std::string>& changedToKeys);
  std::vector<Check> chainChecks(const Progress& progress);
  // The seals whose "chain.sealed" entry the journal lacks, each named with what that means:
  // interrupted before its entry, past the journal's end, or over another journal.
  // The seals signed with a key that is neither the archive's (its key file's, its first
  // seal's) nor one the journal records changing to: an outsider's.
  std::vector<std::string> sealsOfAnotherKey(const std::vector<ChainSeal>& seals,
                                             const std::set<std::string>& changedToKeys);
  std::vector<std::string> sealsWithoutTheirEntry(const std::vector<ChainSeal>& seals,
                                                  const std::set<std::int64_t>& journalledSeals);
  // Deep: every catalog row's record named by a line of its pack's recovery index with the
  // same digest (and id), and every index line readable; the places that fail.
  std::vector<std::string> recoveryLineFailures();
  // Pack files with a recorded digest and dictionary files against the catalog's copy.
  Check storedFileDigests(const Progress& progress);
  std::optional<Check> writeProtection();
  Check messageContentHashes(const Progress& progress);
  bool signingKeyOnDisk() const;

  MailArchive& archive_;
  CancellationToken cancel_;
};

}  // namespace vb
