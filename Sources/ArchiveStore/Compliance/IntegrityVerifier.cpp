#include "ArchiveStore/Compliance/IntegrityVerifier.h"

#include <algorithm>
#include <filesystem>
#include <tuple>
#include <map>

#include <nlohmann/json.hpp>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Compliance/OrganisationalChecks.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Core/MailArchiveInternals.h"
#include "ArchiveStore/Storage/Codec.h"
#include "ArchiveStore/Storage/ContentKeyStore.h"
#include "ArchiveStore/Storage/PackStore.h"
#include "ArchiveStore/Storage/RecoveryIndex.h"
#include "Compliance/CheckNames.h"
#include "Compliance/Journal/AuditJournal.h"
#include "Compliance/Journal/Sealer.h"
#include "Foundation/ProgressThrottle.h"
#include "Foundation/FileIO.h"
#include "Foundation/SHA256.h"
#include "Foundation/StrictNumber.h"

namespace vb {

namespace {

using Check = ComplianceReport::Check;
using Outcome = Check::Outcome;

constexpr std::int64_t secondsPerDay = 86400;
constexpr std::int64_t expiryHorizonDays = 90;

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (const std::string& part : parts) {
    if (!out.empty()) out += separator;
    out += part;
  }
  return out;
}

// The first places by name, the rest as a count, so that a badly damaged archive still
// gives a readable detail.
std::string namedPlaces(const std::vector<std::string>& places) {
  if (places.size() <= IntegrityVerifier::namedFailureLimit) return joined(places, "; ");
  std::vector<std::string> first(places.begin(), places.begin() + IntegrityVerifier::namedFailureLimit);
  return joined(first, "; ") + "; and " + std::to_string(places.size() - first.size()) + " more";
}

// A failed check whose English detail names the damaged places after the finding's text;
// other languages show the finding's text.
Check failedAt(std::string_view name, const Finding& finding, const std::vector<std::string>& places) {
  std::string detail = finding.english();
  if (!places.empty()) detail += " (" + namedPlaces(places) + ")";
  Check check(std::string(name), Outcome::failed, std::move(detail), std::nullopt, std::nullopt);
  check.setFinding(finding);
  return check;
}

std::int64_t countOrZero(SQLiteDatabase& db, const std::string& sql) {
  try {
    return db.scalar(sql).intValue().value_or(0);
  } catch (const std::exception&) {
    // Only a figure inside a finding that passed on its own evidence.
    return 0;
  }
}

void report(const IntegrityVerifier::Progress& progress, std::int64_t checked, std::int64_t total,
            std::int64_t failures, IntegrityPhase phase, bool indeterminate) {
  if (progress) progress(IntegrityProgress{checked, total, failures, std::move(phase), indeterminate});
}

// archive.json as it lies in the folder, held to the policy the journal last records in
// its chain as far as that verifies from the first entry: a policy put back from a backup
// or edited by hand fails here, as it holds back disposal at the opening.
Check journalledPolicyCheck(const MailArchive& archive) {
  std::optional<RetentionPolicy> journalled;
  archive.journal().forEachEntryVerifying([&](const AuditEntry& entry, bool chainHolds) {
    if (!chainHolds) return;
    if (std::optional<RetentionPolicy> policy = journalledretention::policy(entry)) journalled = std::move(policy);
  });
  RetentionPolicy saved;
  try {
    const std::optional<Bytes> text = fileio::readFileIfExists(archive.folder() / "archive.json");
    if (!text) throw std::runtime_error("the file is missing");
    saved = ArchiveManifest::decode(*text).policy;
  } catch (const std::exception& e) {
    return Check(std::string(checkName::journalledPolicy), Outcome::failed,
                 Finding::verbatim(std::string("archive.json cannot be read: ") + e.what()), std::nullopt, std::nullopt);
  }
  if (!journalled)
    return Check(std::string(checkName::journalledPolicy), Outcome::passed, Finding::policyNeverJournalled(),
                 std::nullopt, std::nullopt);
  if (journalled->toJSON() == saved.toJSON())
    return Check(std::string(checkName::journalledPolicy), Outcome::passed, Finding::policyAsJournalled(),
                 std::nullopt, std::nullopt);
  return Check(std::string(checkName::journalledPolicy), Outcome::failed,
               Finding::policyNotJournalled(journalledretention::differences(*journalled, saved)), std::nullopt,
               std::nullopt);
}

}  // namespace

ComplianceReport IntegrityVerifier::verifyIntegrity(bool deep, const Progress& progress,
                                                    const CancellationToken& cancel) {
  cancel_ = cancel;
  Catalog& catalog = archive_.publishedCatalog();
  const auto stops = catalog.stopsWith(cancel);
  SQLiteDatabase& db = catalog.db();
  const ArchiveManifest manifest = archive_.manifest();
  const RetentionPolicy& policy = manifest.policy;
  const Catalog::Stats stats = catalog.stats();
  std::vector<Check> checks;

  // Counted strictly: a failed count would pass every message as received. Only messages
  // whose content is still held are said to be stored as delivered or rebuilt: an erased
  // one keeps its row and nothing of what it was.
  const std::int64_t withContent = stats.messages - stats.erased;
  const std::int64_t reconstructed =
      db.scalar("SELECT COUNT(*) FROM message WHERE origin = 'reconstructed' AND erased = 0").intValue().value_or(0);
  if (reconstructed > 0) {
    std::vector<std::string> sources;
    try {
      for (const Row& row : db.query("SELECT DISTINCT origin_source AS s FROM message WHERE origin = 'reconstructed' "
                                     "AND erased = 0 AND origin_source IS NOT NULL"))
        if (auto s = row.string("s")) sources.push_back(*s);
    } catch (const std::exception&) {
      // Only the names in the finding are lost; the count above stands and the text says "another mail store".
    }
    std::sort(sources.begin(), sources.end());
    std::string names = sources.empty() ? "another mail store" : joined(sources, ", ");
    checks.emplace_back(std::string(checkName::messageProvenance), Outcome::passed,
                        Finding::someMessagesReconstructed(reconstructed, withContent, names), std::nullopt,
                        std::nullopt);
  } else if (withContent >= 1) {
    checks.emplace_back(std::string(checkName::messageProvenance), Outcome::passed,
                        Finding::allMessagesAsReceived(withContent), std::nullopt, std::nullopt);
  }

  cancel.throwIfCancelled();
  for (Check& check : chainChecks(progress)) checks.push_back(std::move(check));
  cancel.throwIfCancelled();
  checks.push_back(storedFileDigests(progress));
  if (auto check = writeProtection()) checks.push_back(std::move(*check));
  if (policy.has(ComplianceRegime::swissGeBueV))
    for (Check& check : OrganisationalChecks(archive_).swissOrganisationalChecks()) checks.push_back(std::move(check));
  if (deep) checks.push_back(messageContentHashes(progress));
  cancel.throwIfCancelled();

  if (policy.cryptoShreddingEnabled) {
    const bool open = (*archive_.keys_).verifyMasterKey();
    checks.emplace_back(std::string(checkName::contentKeys), open ? Outcome::passed : Outcome::failed,
                        open ? Finding::contentKeysOpen() : Finding::contentKeysBroken(), std::nullopt, std::nullopt);
  }
  if (policy.has(ComplianceRegime::euGDPR)) {
    std::int64_t erased = 0;
    try {
      erased = (*archive_.keys_).erasureCount();
    } catch (const std::exception&) {
      // The count only decorates the finding; the content-key check above fails a key store that does not open.
    }
    // Erasure is possible only for what is stored encrypted: a message stored before
    // crypto-shredding was turned on has no key of its own to destroy.
    const std::int64_t unencrypted =
        db.scalar("SELECT COUNT(*) FROM message WHERE erased = 0 AND (record_flags & ?) = 0",
                  {static_cast<std::int64_t>(RecordFlags::encrypted)})
            .intValue()
            .value_or(0);
    const Finding finding = !policy.cryptoShreddingEnabled
                                ? (policy.wormEnforcement ? Finding::erasureImpossible() : Finding::erasureOff())
                            : unencrypted > 0 ? Finding::messagesNotErasable(unencrypted)
                                              : Finding::erasurePossible(erased);
    checks.emplace_back(std::string(checkName::erasureCapability),
                        policy.cryptoShreddingEnabled && unencrypted == 0 ? Outcome::passed : Outcome::failed, finding,
                        std::nullopt, std::nullopt);
  }
  if (policy.has(ComplianceRegime::secRule17a4)) {
    auto target = catalog.metaValue("duplicate_copy_path");
    checks.emplace_back(std::string(checkName::duplicateCopy), target ? Outcome::passed : Outcome::failed,
                        target ? Finding::duplicateCopyConfigured(*target) : Finding::duplicateCopyMissing(),
                        std::nullopt, std::nullopt);
  }

  const SQLiteDatabase::IntegrityResult database = db.integrityCheck(!deep);
  // An interrupted check reads as a damaged database: it must not be reported as one.
  cancel.throwIfCancelled();
  checks.emplace_back(std::string(checkName::catalogDatabase), database.ok ? Outcome::passed : Outcome::failed,
                      Finding::catalogDatabase(database.detail, db.fileSystemType(),
                                               OrganisationalChecks::recoveryIndexCoverage(archive_.packsFolder())),
                      std::nullopt, std::nullopt);
  if (db.isOnNetworkVolume())
    checks.emplace_back(std::string(checkName::storageLocation), Outcome::failed,
                        Finding::networkVolume(db.fileSystemType()), std::nullopt, std::nullopt);

  const std::int64_t live = db.scalar("SELECT COUNT(*) FROM message WHERE erased = 0").intValue().value_or(0);
  if (catalog.supportsFTS() && catalog.searchIndexPartial()) {
    // A rebuild of it that did not finish: it covers only the messages it holds so far.
    const std::int64_t indexed = db.scalar("SELECT COUNT(*) FROM message_fts").intValue().value_or(0);
    checks.emplace_back(std::string(checkName::searchableIndex), Outcome::failed,
                        Finding::indexCovers(indexed, catalog.contentlessDelete()), std::nullopt, std::nullopt);
  } else if (catalog.supportsFTS()) {
    checks.emplace_back(std::string(checkName::searchableIndex), Outcome::passed,
                        Finding::indexCovers(live, catalog.contentlessDelete()), std::nullopt, std::nullopt);
  } else {
    checks.emplace_back(std::string(checkName::searchableIndex), Outcome::failed, Finding::indexUnavailable(),
                        std::nullopt, std::nullopt);
  }

  const auto failed = std::count_if(checks.begin(), checks.end(),
                                    [](const Check& c) { return c.outcome() == Outcome::failed; });
  const auto outstanding = std::count_if(checks.begin(), checks.end(),
                                         [](const Check& c) { return c.outcome() == Outcome::outstanding; });
  if (!archive_.isReadOnly() && archive_.journal().isWritable())
    archive_.recordComplianceFacts({}, failed > 0 ? AuditAction::integrityFailed : AuditAction::integrityVerified,
                                   manifest.archiveID,
                                   {{"deep", deep ? "yes" : "no"},
                                    {"failed_checks", std::to_string(failed)},
                                    {"outstanding_requirements", std::to_string(outstanding)}});

  std::vector<std::string> identifiers;
  std::vector<std::string> labels;
  for (ComplianceRegime regime : policy.regimes) {
    identifiers.emplace_back(rawValue(regime));
    labels.push_back(label(regime));
  }
  std::sort(identifiers.begin(), identifiers.end());
  std::sort(labels.begin(), labels.end());

  std::vector<LegalHold> holds = catalog.holds(true);
  const double horizon = Date::now().secondsSince1970 + double(expiryHorizonDays * secondsPerDay);
  const std::int64_t expiring =
      db.scalar("SELECT COUNT(*) FROM message WHERE erased = 0 AND expires_at IS NOT NULL AND expires_at <= ?",
                {horizon})
          .intValue()
          .value_or(0);
  std::optional<std::string> fingerprint;
  try {
    if (signingKeyOnDisk()) fingerprint = (*archive_.sealer_).publicKeyFingerprint();
  } catch (const std::exception&) {
    // The report then shows no fingerprint; the seal checks above fail on an unreadable key.
  }

  ComplianceReport result(manifest.name, manifest.archiveID, Date::now(), std::move(labels), stats.messages,
                          stats.attachments, stats.originalBytes, stats.storedBytes + stats.blobStoredBytes,
                          std::move(checks), archive_.journal().head(), (*archive_.sealer_).latestSeal(),
                          std::move(fingerprint), std::move(holds), expiring);
  result.regimeIdentifiers = std::move(identifiers);
  return result;
}

std::vector<std::string> IntegrityVerifier::sealsOfAnotherKey(const std::vector<ChainSeal>& seals,
                                                              const std::set<std::string>& changedToKeys) {
  if (seals.empty() || !signingKeyOnDisk()) return {};
  std::set<std::string> archiveKeys = changedToKeys;
  try {
    archiveKeys.insert((*archive_.sealer_).publicKeyBase64());
  } catch (const std::exception&) {
    // An unreadable key file fails the seal checks on its own; the seals' keys are not judged.
    return {};
  }
  // The creation's seal was made with the key the archive was made with.
  archiveKeys.insert(seals.front().publicKey);
  std::vector<std::string> places;
  for (const ChainSeal& seal : seals)
    if (!archiveKeys.count(seal.publicKey))
      places.push_back("seal " + std::to_string(seal.sealNumber) +
                       ": signed with a key that is neither the archive's key nor one the journal records it "
                       "changing to");
  return places;
}

std::vector<std::string> IntegrityVerifier::sealsWithoutTheirEntry(const std::vector<ChainSeal>& seals,
                                                                   const std::set<std::int64_t>& journalledSeals) {
  std::vector<const ChainSeal*> unjournalled;
  std::set<std::int64_t> signedEntries;
  for (const ChainSeal& seal : seals)
    if (!journalledSeals.count(seal.sealNumber)) {
      unjournalled.push_back(&seal);
      signedEntries.insert(seal.entryCount);
    }
  if (unjournalled.empty()) return {};
  // The journal is read again only for such seals: the entries they sign tell an
  // interrupted seal from a journal whose end was cut off.
  std::map<std::int64_t, std::string> hashes;
  std::int64_t lastSeq = 0;
  archive_.journal().forEachEntry([&](const AuditEntry& entry) {
    lastSeq = entry.seq;
    if (signedEntries.count(entry.seq)) hashes.emplace(entry.seq, entry.entryHash);
    return true;
  });
  std::vector<std::string> places;
  for (const ChainSeal* seal : unjournalled) {
    const std::string name = "seal " + std::to_string(seal->sealNumber) + ": ";
    const auto signedEntry = hashes.find(seal->entryCount);
    if (signedEntry != hashes.end() && signedEntry->second == seal->chainHead)
      places.push_back(name + "interrupted between its file and its journal entry; it signs entry " +
                       std::to_string(seal->entryCount) +
                       ", which the journal holds, and the archive's next writable opening writes its entry");
    else if (seal->entryCount > lastSeq)
      places.push_back(name + "it signs entry " + std::to_string(seal->entryCount) + ", past the journal's end (entry " +
                       std::to_string(lastSeq) +
                       "): the journal's end was cut off, or an older journal put back; put back the journal that "
                       "reaches it, or rebuild the catalog");
    else
      places.push_back(name + "the journal's entry " + std::to_string(seal->entryCount) +
                       " is not the one it signs: the journal was replaced; put back the journal it signs, or "
                       "rebuild the catalog");
  }
  return places;
}

// The sealer makes a new key when it finds none; a verification must not, so it asks for
// the key only when the key file is there.
bool IntegrityVerifier::signingKeyOnDisk() const {
  std::error_code error;
  return std::filesystem::exists((*archive_.sealer_).keyPath(), error);
}

IntegrityVerifier::Agreement IntegrityVerifier::catalogAgainstJournal(std::set<std::int64_t>& journalledSeals,
                                                                      std::set<std::string>& changedToKeys) {
  std::optional<MailArchive::JournalShortfall> shortfall;
  // The catalog's state and the journal's length are taken together, under the writer:
  // every change of both (a commit and its entry, an erasure, a hold) is made under it, so
  // that none is seen half done. The journal is read afterwards, up to that length for what
  // the catalog should hold already; a row the catalog commits has its entry written first.
  std::vector<std::uint64_t> stored;  // the catalog's messages, by their digests' fingerprints
  std::vector<std::int64_t> live;     // ids of messages not erased
  std::set<std::int64_t> erased;
  std::map<std::string, bool> holds;  // id -> active
  std::int64_t journalLength = 0;
  const auto fingerprint = [](const std::string& digest) { return std::hash<std::string>{}(digest); };
  {
    const MailArchive::WaitAtMost asLongAsItTakes(std::nullopt);
    WriterMutex::Guard writer(archive_.writerMutex_);
    journalLength = archive_.journal().count();
    const Catalog& catalog = archive_.publishedCatalog();
    // As the opening found it, before its own entry saying so made the journal longer.
    shortfall = archive_.journalCut_ ? archive_.journalCut_ : archive_.journalShortfall(catalog);
    // Rows waiting for their solid block are journalled once it is written.
    catalog.forEachSelected("SELECT id, sha256, erased FROM message WHERE pack_id IS NOT NULL", {}, [&](const Row& row) {
      const std::int64_t id = row.integer("id").value_or(0);
      stored.push_back(fingerprint(row.string("sha256").value_or("")));
      if (row.boolean("erased"))
        erased.insert(id);
      else
        live.push_back(id);
      return true;
    });
    catalog.forEachSelected("SELECT id, released_at FROM hold", {}, [&](const Row& row) {
      holds[row.string("id").value_or("")] = row["released_at"].isNull();
      return true;
    });
  }
  cancel_.throwIfCancelled();
  std::sort(stored.begin(), stored.end());
  std::sort(live.begin(), live.end());

  std::vector<std::uint64_t> journalled;  // every stored message the journal names
  std::vector<std::uint64_t> expected;    // those named by then
  std::map<std::string, bool> journalledHolds, expectedHolds;
  archive_.journal().forEachEntry([&](const AuditEntry& entry) {
    const bool expectedByThen = entry.seq <= journalLength;
    if (entry.action == AuditAction::chainSealed && entry.subject) {
      if (auto number = parseInteger<std::int64_t>(*entry.subject)) journalledSeals.insert(*number);
    } else if (entry.action == AuditAction::policyChanged && entry.subject == MailArchive::signingKeySubject &&
               entry.details.count("to_key")) {
      changedToKeys.insert(entry.details.at("to_key"));
    } else if (entry.action == AuditAction::messageIngested && entry.subject) {
      journalled.push_back(fingerprint(*entry.subject));
      if (expectedByThen) expected.push_back(journalled.back());
    } else if (entry.action == AuditAction::integrityVerified &&
               entry.details.count("never_committed_ingest_entries")) {
      // An interrupted import of an earlier build journalled messages it never stored.
      expected.clear();
    } else if ((entry.action == AuditAction::legalHoldPlaced || entry.action == AuditAction::legalHoldReleased) &&
               entry.subject) {
      const bool active = entry.action == AuditAction::legalHoldPlaced;
      journalledHolds[*entry.subject] = active;
      if (expectedByThen) expectedHolds[*entry.subject] = active;
    }
    return true;
  });
  std::sort(journalled.begin(), journalled.end());
  std::sort(expected.begin(), expected.end());
  std::set<std::int64_t> begun;
  const MailArchive::JournalledErasures confirmed = archive_.journalConfirmedErasures(std::nullopt, &begun);

  Agreement agreement;
  agreement.shortfall = shortfall;
  for (std::uint64_t message : stored)
    if (!std::binary_search(journalled.begin(), journalled.end(), message)) ++agreement.notJournalled.messages;
  expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
  for (std::uint64_t message : expected)
    if (!std::binary_search(stored.begin(), stored.end(), message)) ++agreement.notInCatalog.messages;
  // A hold the journal never placed, or released while the catalog still has it active.
  for (const auto& [id, active] : holds) {
    const auto journalledHold = journalledHolds.find(id);
    if (journalledHold == journalledHolds.end() || (!active && journalledHold->second)) ++agreement.notJournalled.holds;
  }
  for (const auto& [id, active] : expectedHolds) {
    const auto hold = holds.find(id);
    if (hold == holds.end() || (hold->second && !active)) ++agreement.notInCatalog.holds;
  }
  for (std::int64_t id : erased)
    if (!confirmed.count(id) && !begun.count(id)) ++agreement.notJournalled.erasures;
  for (const auto& [id, erasure] : confirmed)
    if (erasure.seq <= journalLength && std::binary_search(live.begin(), live.end(), id))
      ++agreement.notInCatalog.erasures;
  return agreement;
}

std::vector<Check> IntegrityVerifier::chainChecks(const Progress& progress) {
  std::vector<Check> checks;
  report(progress, 0, 0, 0, {IntegrityPhaseKind::auditChain, LocalizedMessage("Verifying the audit chain")}, true);
  const AuditJournal::VerificationResult chain = archive_.journal().verify();
  std::set<std::int64_t> journalledSeals;
  std::set<std::string> changedToKeys;
  const Agreement agreement = catalogAgainstJournal(journalledSeals, changedToKeys);
  // An intact chain is not enough: the catalog must hold what the journal records, and the
  // journal record what the catalog holds, or the journal's end was cut off after its last seal.
  Finding finding = chain.finding ? *chain.finding : Finding::verbatim(chain.message);
  const Disagreement& notJournalled = agreement.notJournalled;
  const Disagreement& notInCatalog = agreement.notInCatalog;
  // The catalog's marker holds the journal's length and head as the catalog last saw them.
  // Seal files signing entries the journal lacks are the seal check's to name.
  const std::optional<MailArchive::JournalShortfall> shortfall =
      agreement.shortfall && agreement.shortfall->seals.empty() ? agreement.shortfall : std::nullopt;
  if (chain.ok && shortfall)
    finding = shortfall->replaced ? Finding::journalReplaced(shortfall->recordedSeq)
                                  : Finding::journalCut(shortfall->recordedSeq, shortfall->journalSeq);
  else if (chain.ok && notJournalled.any())
    finding = Finding::journalMissesCatalogState(notJournalled.messages, notJournalled.holds, notJournalled.erasures);
  else if (chain.ok && notInCatalog.any())
    finding = Finding::catalogMissesJournalledState(notInCatalog.messages, notInCatalog.holds, notInCatalog.erasures);
  const bool agrees = !shortfall && !notJournalled.any() && !notInCatalog.any();
  checks.emplace_back(std::string(checkName::auditChain), chain.ok && agrees ? Outcome::passed : Outcome::failed,
                      finding, std::nullopt, std::nullopt);
  checks.push_back(journalledPolicyCheck(archive_));

  report(progress, 0, 0, 0, {IntegrityPhaseKind::seals, LocalizedMessage("Checking the seals")}, true);
  // Every seal file is read: an unreadable, misnumbered or missing one fails the check
  // like a signature that does not verify, since each hides what the chain said then; so
  // does a seal whose "chain.sealed" entry the journal lacks (its end cut off). Each is
  // named in its own words.
  const Sealer::SealFileCheck files = (*archive_.sealer_).checkSealFiles();
  std::vector<std::string> damaged;
  for (const auto& file : files.unreadable) damaged.push_back(file.fileName + ": " + file.reason);
  for (std::int64_t number : files.missingNumbers) damaged.push_back("seal " + std::to_string(number) + ": missing");
  for (const std::string& name : files.misnumbered) damaged.push_back(name + ": names another seal number");
  for (std::int64_t number : files.badSignatures)
    damaged.push_back("seal " + std::to_string(number) + ": signature does not verify");
  for (std::string& place : sealsWithoutTheirEntry(files.seals, journalledSeals)) damaged.push_back(std::move(place));
  for (std::string& place : sealsOfAnotherKey(files.seals, changedToKeys)) damaged.push_back(std::move(place));
  // A seal the journal records must be there, also the latest (which is no gap).
  std::set<std::int64_t> present(files.missingNumbers.begin(), files.missingNumbers.end());
  for (const ChainSeal& seal : files.seals) present.insert(seal.sealNumber);
  for (const auto& file : files.unreadable)
    if (auto number = parseInteger<std::int64_t>(file.fileName.substr(0, file.fileName.find('.')))) present.insert(*number);
  std::int64_t journalledMissing = 0;
  for (std::int64_t number : journalledSeals)
    if (!present.count(number)) {
      damaged.push_back("seal " + std::to_string(number) + ": missing (the journal records it)");
      ++journalledMissing;
    }
  const auto bad = static_cast<std::int64_t>(damaged.size());
  const auto sealCount = static_cast<std::int64_t>(files.seals.size() + files.unreadable.size() +
                                                   files.missingNumbers.size()) +
                         journalledMissing;

  if (sealCount == 0) {
    checks.emplace_back(std::string(checkName::chainSeals), Outcome::failed, Finding::noSealYet(), std::nullopt,
                        std::nullopt);
    return checks;
  }
  if (bad > 0) {
    const auto missing = static_cast<std::int64_t>(files.missingNumbers.size()) + journalledMissing;
    const auto unverified = static_cast<std::int64_t>(files.badSignatures.size());
    const Finding finding = bad == missing      ? Finding::sealFilesMissing(missing, sealCount)
                            : bad == unverified ? Finding::sealsFailVerification(bad, sealCount)
                                                : Finding::sealsFailChecks(bad, sealCount);
    checks.push_back(failedAt(checkName::chainSeals, finding, damaged));
  } else {
    bool backwards = false;
    for (std::size_t i = 1; i < files.seals.size(); ++i)
      if (files.seals[i].entryCount < files.seals[i - 1].entryCount) backwards = true;
    checks.emplace_back(std::string(checkName::chainSeals), backwards ? Outcome::failed : Outcome::passed,
                        Finding::sealsVerify(sealCount, files.seals.back().entryCount), std::nullopt, std::nullopt);
  }

  Sealer& sealer = (*archive_.sealer_);
  const auto keys = static_cast<std::int64_t>(sealer.signingKeyHistory().size());
  if (keys >= 2 || (signingKeyOnDisk() && sealer.keyWasRotated()))
    checks.emplace_back(std::string(checkName::signingKeyContinuity), bad > 0 ? Outcome::failed : Outcome::passed,
                        Finding::signingKeys(keys, sealCount), std::nullopt, std::nullopt);

  if (chain.ok && !files.seals.empty()) {
    const ChainSeal& last = files.seals.back();
    bool anchored = false;
    archive_.journal().forEachEntry([&](const AuditEntry& entry) {
      if (entry.seq != last.entryCount) return entry.seq < last.entryCount;
      anchored = entry.entryHash == last.chainHead;
      return false;
    });
    if (anchored)
      checks.emplace_back(std::string(checkName::sealCurrency), Outcome::passed,
                          Finding::sealAnchored(last.entryCount, chain.entriesChecked - last.entryCount),
                          std::nullopt, std::nullopt);
    else
      checks.emplace_back(std::string(checkName::sealCurrency), Outcome::failed,
                          Finding::sealNotAnchored(last.entryCount), std::nullopt, std::nullopt);
  }
  return checks;
}

Check IntegrityVerifier::storedFileDigests(const Progress& progress) {
  std::vector<Catalog::PackEntry> sealed;
  for (Catalog::PackEntry& pack : archive_.publishedCatalog().packs())
    if (pack.sha256) sealed.push_back(std::move(pack));
  const auto total = static_cast<std::int64_t>(sealed.size());
  std::vector<std::string> failures;
  for (std::int64_t i = 0; i < total; ++i) {
    cancel_.throwIfCancelled();
    const Catalog::PackEntry& pack = sealed[static_cast<std::size_t>(i)];
    report(progress, i, total, static_cast<std::int64_t>(failures.size()),
           {IntegrityPhaseKind::packFiles, LocalizedMessage("Re-hashing pack files \u2014 %@", pack.name)}, false);
    std::string digest;
    try {
      digest = (*archive_.packs_).digest(pack.id);
    } catch (const std::exception&) {
      // The empty digest fails the comparison below, which names the pack.
    }
    if (digest != *pack.sha256) failures.push_back(pack.name + ": digest changed");
  }
  report(progress, total, total, static_cast<std::int64_t>(failures.size()),
         {IntegrityPhaseKind::packFiles, LocalizedMessage("Re-hashing pack files")}, false);

  // Dictionary files are written once and every record compressed with one needs it. A
  // file is checked against the SHA-256 recorded when the dictionary was stored; rows of
  // older archives have none and are compared with the catalog's copy of the bytes.
  try {
    archive_.publishedCatalog().forEachSelected(
        "SELECT id, bytes, sha256 FROM dictionary WHERE bytes IS NOT NULL ORDER BY id", {}, [&](const Row& row) {
          const auto id = row.integer("id");
          const auto bytes = row.data("bytes");
          if (!id || !bytes || *id < 1 || *id > 65535) return true;
          const auto path = archive_.dictionaryPath(static_cast<std::uint16_t>(*id));
          const std::string name = "dict/" + path.filename().string();
          const std::optional<std::string> recorded = row.string("sha256");
          try {
            const Bytes file = fileio::readFile(path);
            if (recorded && sha256Hex(file) != *recorded)
              failures.push_back(name + ": does not match its recorded SHA-256");
            else if (!recorded && file != *bytes)
              failures.push_back(name + ": differs from the catalog's copy");
          } catch (const std::exception&) {
            failures.push_back(name + ": missing or unreadable");
          }
          return true;
        });
  } catch (const std::exception& e) {
    failures.push_back(std::string("dictionary files: could not be checked: ") + e.what());
  }

  if (failures.empty())
    return Check(std::string(checkName::sealedPackDigests), Outcome::passed, Finding::packDigestsMatch(), std::nullopt,
                 std::nullopt);
  return Check(std::string(checkName::sealedPackDigests), Outcome::failed, Finding::packDigestFailures(joined(failures, "; ")),
               std::nullopt, std::nullopt);
}

std::optional<Check> IntegrityVerifier::writeProtection() {
  const RetentionPolicy policy = archive_.manifest().policy;
  if (!policy.wormEnforcement) return std::nullopt;
  // The Swiss article is cited only where the archive keeps records under it.
  const std::optional<std::string> authority =
      policy.has(ComplianceRegime::swissGeBueV) ? std::optional<std::string>("GeBüV Art. 9 Abs. 1 lit. a") : std::nullopt;
  std::int64_t sealedCount = 0;
  std::int64_t writable = 0;
  for (const Catalog::PackEntry& pack : archive_.publishedCatalog().packs()) {
    if (!pack.sealed) continue;
    ++sealedCount;
    // Only the immutable flag counts: read-only mode bits can be changed by the owner.
    if (!hasImmutableFlag((*archive_.packs_).packPath(pack.id))) ++writable;
  }
  if (sealedCount == 0)
    return Check(std::string(checkName::writeProtection), Outcome::passed, Finding::noPackSealedYet(),
                 authority, std::nullopt);
  if (writable > 0)
    return Check(std::string(checkName::writeProtection), Outcome::failed, Finding::packsWritable(writable),
                 authority, std::nullopt);
  return Check(std::string(checkName::writeProtection), Outcome::passed, Finding::packsImmutable(sealedCount),
               authority, std::nullopt);
}

Check IntegrityVerifier::messageContentHashes(const Progress& progress) {
  const IntegrityPhase phase{IntegrityPhaseKind::messages, LocalizedMessage("Re-reading and re-hashing every message")};
  SQLiteDatabase& db = archive_.publishedCatalog().db();
  const std::int64_t total = db.scalar("SELECT COUNT(*) FROM message WHERE erased = 0").intValue().value_or(0);
  // Records are read from the pack files as they are now, not from mappings made earlier.
  (*archive_.packs_).invalidateCache();
  std::int64_t checked = 0;
  std::vector<std::string> failures;
  ProgressThrottle walkReports;
  db.forEachRow("SELECT * FROM message WHERE erased = 0 ORDER BY id", {}, [&](const Row& cells) {
    cancel_.throwIfCancelled();
    const MessageRow row(cells);
    ++checked;
    try {
      if (sha256Hex(archive_.rawMessage(row)) != row.sha256)
        failures.push_back("message " + std::to_string(row.id) + ": content hash differs");
    } catch (const std::exception& e) {
      failures.push_back("message " + std::to_string(row.id) + ": " + e.what());
    }
    if (checked % progressInterval == 0 && walkReports.due())
      report(progress, checked, total, static_cast<std::int64_t>(failures.size()), phase, false);
    return true;
  });
  report(progress, checked, total, static_cast<std::int64_t>(failures.size()), phase, false);
  const auto messageFailures = static_cast<std::int64_t>(failures.size());
  std::vector<std::string> lineFailures = recoveryLineFailures();
  for (std::string& failure : lineFailures) failures.push_back(std::move(failure));

  if (failures.empty()) {
    const std::int64_t shared = countOrZero(db, "SELECT COUNT(*) FROM blob WHERE refcount > 1");
    return Check(std::string(checkName::messageContentHashes), Outcome::passed,
                 Finding::messagesRehashed(checked, shared), std::nullopt, std::nullopt);
  }
  // Damaged lines beside intact messages are not said to be messages that changed.
  return failedAt(checkName::messageContentHashes,
                  messageFailures > 0
                      ? Finding::messagesFailedRehash(messageFailures, checked)
                      : Finding::recoveryLinesDiffer(static_cast<std::int64_t>(lineFailures.size()), checked),
                  failures);
}

std::vector<std::string> IntegrityVerifier::recoveryLineFailures() {
  // A rebuild reads the catalog back from these lines: a line that cannot be read, a record
  // no line names as the catalog has it, a line naming a mailbox the message was never in
  // or a retention class neither the catalog nor the journal gives it, and a missing index
  // of a pack that holds messages, are messages a rebuild would lose, misplace or misclassify.
  // (Account names, UIDs, flags and dates in a line may differ from the catalog's without
  // damage: accounts are renamed, flags change, a second mailbox has its own UID and date.)
  struct Named {
    std::int64_t packID = 0;
    std::int64_t offset = 0;
    std::int64_t member = -1;  // -1: not a member of a solid block
    std::uint64_t digest = 0;
    std::optional<std::int64_t> messageID;
    bool blob = false;
    auto key() const { return std::make_tuple(packID, offset, member, blob); }
  };
  const auto fingerprint = [](const std::string& digest) { return std::hash<std::string>{}(digest); };
  std::vector<Named> lines;
  std::vector<std::string> failures;
  std::set<std::int64_t> indexed;
  struct Said {
    std::string folder;
    std::string retentionClass;
    std::int64_t packID = 0;
  };
  std::map<std::string, std::vector<Said>> said;  // what each message line says, by digest
  std::error_code error;
  for (std::filesystem::directory_iterator it(archive_.packsFolder(), error), end; !error && it != end;
       it.increment(error)) {
    if (it->path().extension() != ".idx") continue;
    const std::optional<std::int64_t> packID = parseInteger<std::int64_t>(it->path().stem().string());
    if (!packID) continue;
    cancel_.throwIfCancelled();
    indexed.insert(*packID);
    std::filesystem::path pack = it->path();
    pack.replace_extension(".pack");
    const std::int64_t unreadable = RecoveryIndex::read(pack, [&](const RecoveryIndex::Entry& entry) {
      const bool blob = entry.kind == RecoveryIndex::Kind::blob;
      lines.push_back({*packID, entry.offset, entry.blockMember.value_or(-1), fingerprint(entry.hash),
                       blob ? std::nullopt : entry.messageID, blob});
      if (!blob) said[entry.hash].push_back({entry.folder, entry.retentionClass, *packID});
    });
    if (unreadable > 0)
      failures.push_back("packs/" + it->path().filename().string() + ": " + std::to_string(unreadable) +
                         (unreadable == 1 ? " line cannot be read" : " lines cannot be read"));
  }
  std::sort(lines.begin(), lines.end(), [](const Named& a, const Named& b) { return a.key() < b.key(); });
  const auto named = [&](std::int64_t packID, std::int64_t offset, std::int64_t member, bool blob,
                         const std::string& digest, std::optional<std::int64_t> id) {
    const Named wanted{packID, offset, member, 0, std::nullopt, blob};
    auto it = std::lower_bound(lines.begin(), lines.end(), wanted,
                               [](const Named& a, const Named& b) { return a.key() < b.key(); });
    for (; it != lines.end() && it->key() == wanted.key(); ++it)
      if (it->digest == fingerprint(digest) && (!id || !it->messageID || *it->messageID == *id)) return true;
    return false;
  };
  const Catalog& catalog = archive_.publishedCatalog();
  std::set<std::int64_t> missingIndexes;  // packs holding messages whose index is missing
  catalog.forEachSelected(
      "SELECT id, sha256, pack_id, pack_offset, block_member FROM message WHERE pack_id IS NOT NULL ORDER BY id", {},
      [&](const Row& row) {
        cancel_.throwIfCancelled();
        const std::int64_t id = row.integer("id").value_or(0);
        const std::int64_t packID = row.integer("pack_id").value_or(0);
        if (!indexed.count(packID)) {
          missingIndexes.insert(packID);
          return true;
        }
        if (
            !named(packID, row.integer("pack_offset").value_or(0), row.integer("block_member").value_or(-1), false,
                   row.string("sha256").value_or(""), id))
          failures.push_back("message " + std::to_string(id) + ": no recovery-index line names its record in " +
                             Catalog::packFileName(packID));
        return true;
      });
  for (std::int64_t packID : missingIndexes)
    failures.push_back("packs/" + RecoveryIndex::indexPath(Catalog::packFileName(packID)).string() +
                       " is missing: the mailboxes and classes of the messages in " + Catalog::packFileName(packID) +
                       " are known to no copy a rebuild reads");

  // What the lines say of each message, held against its row and the journal.
  std::map<std::string, std::string> journalledClass;
  bool journalRead = false;
  for (const auto& [digest, statements] : said) {
    cancel_.throwIfCancelled();
    const std::optional<MessageRow> row = catalog.message(digest);
    if (!row || row->erased) continue;
    std::set<std::string> folders;
    for (const Catalog::Membership& m : catalog.membership(row->id, true)) folders.insert(m.folder);
    for (const Said& line : statements) {
      const std::string where = "message " + std::to_string(row->id) + ": its recovery-index line in packs/" +
                                RecoveryIndex::indexPath(Catalog::packFileName(line.packID)).string();
      if (!folders.empty() && !folders.count(line.folder))
        failures.push_back(where + " names the mailbox \u201C" + line.folder + "\u201D, which it was never in");
      if (line.retentionClass == row->retentionClass) continue;
      if (!journalRead) {
        archive_.journal().forEachEntry([&](const AuditEntry& entry) {
          if (entry.action == AuditAction::messageIngested && entry.subject && entry.details.count("class"))
            journalledClass.emplace(*entry.subject, entry.details.at("class"));
          return true;
        });
        journalRead = true;
      }
      const auto journalled = journalledClass.find(digest);
      if (journalled == journalledClass.end() || journalled->second != line.retentionClass)
        failures.push_back(where + " names the retention class \u201C" + line.retentionClass +
                           "\u201D, which neither the catalog nor the journal gives it");
    }
  }

  catalog.forEachSelected("SELECT hash, pack_id, pack_offset FROM blob", {}, [&](const Row& row) {
    const std::int64_t packID = row.integer("pack_id").value_or(0);
    const std::string hash = row.string("hash").value_or("");
    if (indexed.count(packID) && !named(packID, row.integer("pack_offset").value_or(0), -1, true, hash, std::nullopt))
      failures.push_back("attachment " + hash.substr(0, 12) + ": no recovery-index line names its record in " +
                         Catalog::packFileName(packID));
    return true;
  });
  return failures;
}

}  // namespace vb
