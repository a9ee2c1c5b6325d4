// Sealing the journal, and changes of the compression effort and the policy.
#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Core/MailArchiveInternals.h"
#include "Compliance/Journal/AuditJournal.h"
#include "Compliance/Journal/Sealer.h"
#include "Foundation/Log.h"
#include "Foundation/TestPoint.h"

#include <nlohmann/json.hpp>

namespace vb {

ChainSeal MailArchive::sealNow() {
  // A seal writes a seal file and a journal entry: nothing a read-only archive may do.
  if (readOnly_) throw ArchiveError::readOnly();
  WriterMutex::Guard writer(writerMutex_);
  return sealNowLocked();
}

ChainSeal MailArchive::sealNowLocked() {
  // A seal signs the journal as it stands: over a cut one it would vouch for the cut.
  if (journalCut_) throw journalCut_->error();
  flushSolidBlockLocked();
  journalSigningKeyChangeLocked();
  std::int64_t messages = catalog_->db().scalar("SELECT COUNT(*) FROM message").intValue().value_or(0);
  ChainSeal seal = sealer_->seal(journal_->head(), journal_->count(), messages);
  journal_->append(AuditAction::chainSealed, std::to_string(seal.sealNumber),
                   {{"head", seal.chainHead},
                    {"entries", std::to_string(seal.entryCount)},
                    {"messages", std::to_string(seal.messageCount)},
                    {"key", seal.publicKey.substr(0, 16)}});
  entriesSinceSeal_ = 0;
  noteJournalSeenLocked();
  return seal;
}

void MailArchive::journalSigningKeyChangeLocked() {
  // A key the journal records changing to is the archive's own: Verify tells a seal signed
  // with it from one signed with an outsider's key.
  const std::string key = sealer_->publicKeyBase64();
  const std::vector<AuditEntry> last = journal_->recent(1, AuditAction::chainSealed);
  if (last.empty()) return;
  const auto previous = last.front().details.find("key");
  if (previous == last.front().details.end() || previous->second == key.substr(0, previous->second.size())) return;
  journal_->append(AuditAction::policyChanged, std::string(signingKeySubject),
                   {{"action", "signing key changed"}, {"from_key", previous->second}, {"to_key", key}});
}

void MailArchive::sealUnlessJournalCutLocked() {
  // What keeps mail (a hold, an erasure done again) is not refused for want of a seal; the
  // cut is said at the opening and by every verification.
  if (journalCut_)
    log::warning("archive", "not sealed: the journal is shorter than, or other than, the one the catalog saw");
  else
    sealNowLocked();
}

void MailArchive::sealAfterRebuildLocked() {
  // The rebuild settled what the opening found, in the entry this seal signs.
  std::optional<JournalShortfall> found = std::move(journalCut_);
  journalCut_.reset();
  try {
    sealNowLocked();
  } catch (...) {
    journalCut_ = std::move(found);
    throw;
  }
  JournalAssessment assessed = assessJournal(journalMarker(*catalog_));
  journalCut_ = std::move(assessed.shortfall);
  journalGround_ = assessed.ground;
  journalChainVerified_ = !assessed.reading.brokenAt;
}

void MailArchive::maybeSeal() {
  if (readOnly_ || journalCut_) return;
  WriterMutex::Guard writer(writerMutex_);
  std::int64_t interval = manifest().policy.sealEveryEntries;
  if (entriesSinceSeal_ >= interval || !sealer_->latestSeal()) sealNowLocked();
}

std::int64_t MailArchive::entriesSinceSeal() const {
  WriterMutex::Guard writer(writerMutex_);
  return entriesSinceSeal_;
}

void MailArchive::setCompressionEffort(CompressionEffort effort, const std::string& reason) {
  if (readOnly_) throw ArchiveError::readOnly();
  WriterMutex::Guard writer(writerMutex_);
  std::string archiveID;
  CompressionEffort previous;
  {
    std::lock_guard guard(manifestMutex_);
    if (manifest_.compressionEffort == effort) return;
    previous = manifest_.compressionEffort;
    manifest_.compressionEffort = effort;
    archiveID = manifest_.archiveID;
    writeManifestLocked();
  }
  journal_->append(AuditAction::policyChanged, archiveID,
                   {{"reason", reason},
                    {"from_compression", std::string(rawValue(previous))},
                    {"to_compression", std::string(rawValue(effort))},
                    {"applies_to", "records written from now on"}});
}

namespace {

constexpr const char* pendingPolicyKey = "pending_policy";

}  // namespace

void MailArchive::updatePolicy(const RetentionPolicy& policy, const std::string& reason) {
  if (readOnly_) throw ArchiveError::readOnly();
  WriterMutex::Guard writer(writerMutex_);
  // A save that failed part-way in this process is settled before its record is replaced.
  if (std::optional<std::string> notice = completeInterruptedPolicySaveLocked()) log::warning("archive", *notice);
  // From the policy the journal last records, not from an archive.json put back or edited
  // since: a save over a restored archive.json journals what it really changes.
  const RetentionPolicy old = policyUnjournalled_ ? policyUnjournalled_->journalled : manifest().policy;
  const std::string archiveID = manifest().archiveID;
  AuditEntry::Details details{{"reason", reason},
                              {"from_regimes", old.regimeNames()},
                              {"to_regimes", policy.regimeNames()},
                              {"from_years", std::to_string(old.minimumYears())},
                              {"to_years", std::to_string(policy.minimumYears())}};
  if (old.financialYearEndMonth != policy.financialYearEndMonth) {
    details["from_financial_year_end_month"] = std::to_string(old.financialYearEndMonth);
    details["to_financial_year_end_month"] = std::to_string(policy.financialYearEndMonth);
  }
  // The policy as archive.json will hold it: the journal is what an archive.json put back
  // from a backup is held to, and what gives a class the policy dropped its period.
  details[journalledretention::policyKey] = journalledretention::policyText(policy);
  // Journalled before archive.json is written, and recorded as pending before either: a
  // crash between the two leaves the journal's policy, which the next opening writes to
  // archive.json, never an archive.json the journal does not know.
  if (catalog_->db().path() != ":memory:")
    catalog_->setMeta(pendingPolicyKey, nlohmann::json{{"journal_length", journal_->count()},
                                                       {"policy", journalledretention::policyText(policy)}}
                                            .dump());
  testpoint::reach("policy.pending");
  journal_->append(AuditAction::policyChanged, archiveID, details);
  testpoint::reach("policy.journalled");
  {
    std::lock_guard guard(manifestMutex_);
    manifest_.policy = policy;
    // Journalled: what the journal records is in force, whether or not archive.json is
    // written now (the next opening writes it then).
    policyUnjournalled_.reset();
    writeManifestLocked();
  }
  if (catalog_->db().path() != ":memory:") catalog_->removeMeta(pendingPolicyKey);
}

std::optional<MailArchive::PolicyDisagreement> MailArchive::policyDisagreement() const {
  std::lock_guard guard(manifestMutex_);
  if (!policyUnjournalled_) return std::nullopt;
  return PolicyDisagreement{policyUnjournalled_->journalled, policyUnjournalled_->differences};
}

std::optional<std::string> MailArchive::completeInterruptedPolicySaveLocked() {
  if (catalog_->db().path() == ":memory:") return std::nullopt;
  const std::optional<std::string> stored = catalog_->metaValue(pendingPolicyKey);
  if (!stored) return std::nullopt;
  std::int64_t journalLength = 0;
  RetentionPolicy saved;
  try {
    const nlohmann::json j = nlohmann::json::parse(*stored);
    journalLength = j.at("journal_length").get<std::int64_t>();
    saved = RetentionPolicy::fromJSON(nlohmann::ordered_json::parse(j.at("policy").get<std::string>()));
  } catch (const std::exception& e) {
    log::error("archive", std::string("the record of an interrupted policy save cannot be read: ") + e.what());
    if (!readOnly_) catalog_->removeMeta(pendingPolicyKey);
    return "Saving the retention policy was interrupted, but its record in the catalog cannot be read (" +
           std::string(e.what()) + "); check the policy and save it again.";
  }
  const std::string what = "Saving the retention policy was interrupted";
  if (readOnly_) return what + "; it is completed when the archive is next opened for writing.";
  // Its entry, and no later policy entry: only the journal's last policy is written.
  std::optional<RetentionPolicy> journalled;
  for (const AuditEntry& entry : journal_->recent(std::max<std::int64_t>(journal_->count() - journalLength, 0)))
    if (entry.seq > journalLength)
      if (std::optional<RetentionPolicy> policy = journalledretention::policy(entry)) {
        journalled = std::move(policy);
        break;  // newest first
      }
  if (!journalled || journalled->toJSON() != saved.toJSON()) {
    catalog_->removeMeta(pendingPolicyKey);
    if (journalled) return std::nullopt;  // a later save settled it
    return what + " before it was journalled; nothing changed. Check the policy and save it again.";
  }
  bool written = false;
  {
    std::lock_guard guard(manifestMutex_);
    if (manifest_.policy.toJSON() != journalled->toJSON()) {
      manifest_.policy = *journalled;
      writeManifestLocked();
      written = true;
    }
  }
  catalog_->removeMeta(pendingPolicyKey);
  if (!written) return std::nullopt;
  return what + " after it was journalled; it has been completed: archive.json now holds the policy the journal "
                "records.";
}

}  // namespace vb
