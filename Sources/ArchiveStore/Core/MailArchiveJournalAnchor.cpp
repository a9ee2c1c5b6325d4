// The catalog's marker of how far it reflects the journal, the seal files, and what an
// opening does with them. The journal is the record of what the archive must keep; the
// catalog, the key store and the journal itself can be put back from an older backup, and
// the journal's end can be cut off or other entries added. The marker holds the journal's
// position the catalog last saw (its last seq and that entry's hash); each seal file holds
// the seq and hash of the entry it signs, and stays when older files are copied over the
// folder. An opening reads the journal once, verifying its chain, from its start or from
// where the record of an earlier reading ends, and reads the seal files that record does
// not hold (JournalFacts.h: the same answer either way): a journal
// without the marker's entry, whose chain breaks after it, or without an entry a seal
// signs, is named, and nothing is erased, released, disposed of or sealed over it. The
// catalog's erasures and holds are held against the whole journal, never against the
// marker alone, which anyone can set; only a journal whose whole chain verifies is ground
// for erasing or releasing.
#include <algorithm>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/JournalledHolds.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Core/MailArchiveInternals.h"
#include "ArchiveStore/Search/HoldCoverage.h"
#include "ArchiveStore/Search/SearchError.h"
#include "Compliance/Journal/AuditJournal.h"
#include "Compliance/Journal/Sealer.h"
#include "Foundation/FileIO.h"
#include "Foundation/Log.h"
#include "Foundation/SHA256.h"
#include "Foundation/SQLiteDatabase.h"
#include "Foundation/StrictNumber.h"

namespace vb {

namespace {

std::string joinedNames(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "\u201C" : ", \u201C") + name + "\u201D";
  return joined;
}

}  // namespace

std::optional<MailArchive::JournalMarker> MailArchive::journalMarker(const Catalog& catalog) {
  try {
    const std::optional<std::string> stored = catalog.metaValue(journalMarkerKey);
    if (!stored) return std::nullopt;
    const nlohmann::json j = nlohmann::json::parse(*stored);
    return JournalMarker{{j.at("seq").get<std::int64_t>(), j.at("hash").get<std::string>()},
                         j.value("state", std::string())};
  } catch (const std::exception& e) {
    log::warning("archive", std::string("how far the catalog reflects the journal is unknown: ") + e.what());
    return std::nullopt;
  }
}

std::string MailArchive::journalledStateDigest(const Catalog& catalog) {
  std::string state = "erased";
  catalog.forEachSelected("SELECT id FROM message WHERE erased = 1 ORDER BY id", {}, [&](const Row& row) {
    state += " " + std::to_string(row.integer("id").value_or(0));
    return true;
  });
  state += "\nholds";
  catalog.forEachSelected("SELECT id, released_at IS NULL AS active FROM hold ORDER BY id", {}, [&](const Row& row) {
    state += " " + row.string("id").value_or("") + (row.integer("active").value_or(0) ? "=active" : "=released");
    return true;
  });
  return sha256Hex(state);
}

std::optional<JournalPosition> MailArchive::trustedJournalMarker(const Catalog& catalog) const {
  const std::optional<JournalMarker> marker = journalMarker(catalog);
  if (!marker) return std::nullopt;
  try {
    if (marker->state == journalledStateDigest(catalog)) return marker->position;
  } catch (const std::exception& e) {
    log::warning("archive", std::string("the catalog's erasures and holds could not be read: ") + e.what());
  }
  return std::nullopt;
}

std::optional<MailArchive::JournalShortfall> MailArchive::journalShortfall(const Catalog& catalog) const {
  const std::optional<JournalMarker> marker = journalMarker(catalog);
  if (!marker || marker->position.seq <= 0) return std::nullopt;
  const JournalPosition reached = journal_->position();
  if (reached.seq < marker->position.seq) return JournalShortfall{marker->position.seq, reached.seq, false};
  // Reads back from the journal's end to the marked entry only.
  if (!journal_->forEachEntryAfter(marker->position, {}, [](const AuditEntry&) {}))
    return JournalShortfall{marker->position.seq, reached.seq, true};
  return std::nullopt;
}

ArchiveError MailArchive::JournalShortfall::error() const {
  if (!seals.empty()) return ArchiveError::journalBehindSeals(seals, recordedSeq, journalSeq);
  if (splicedAt) return ArchiveError::journalSpliced(recordedSeq, *splicedAt);
  return replaced ? ArchiveError::journalReplaced(recordedSeq) : ArchiveError::journalCut(recordedSeq, journalSeq);
}

std::string MailArchive::JournalShortfall::summary() const {
  const std::string ends = "it ends at entry " + std::to_string(journalSeq);
  if (!seals.empty())
    return "seal(s) " + seals + " sign it as reaching entry " + std::to_string(recordedSeq) +
           " with entries it does not hold; " + ends;
  if (splicedAt)
    return "entries from elsewhere were added after entry " + std::to_string(recordedSeq) +
           " (its chain does not verify from entry " + std::to_string(*splicedAt) + ")";
  if (replaced) return "its entry " + std::to_string(recordedSeq) + " is not the one its catalog saw there";
  return "cut: its catalog saw it reach entry " + std::to_string(recordedSeq) + "; " + ends;
}

std::optional<std::string> MailArchive::journalFoundCut() const {
  if (!journalCut_) return std::nullopt;
  return journalCut_->summary();
}

MailArchive::JournalReading MailArchive::readJournal(const std::optional<JournalMarker>& marker,
                                                     const std::vector<ChainSeal>& seals,
                                                     const JournalFacts* from) const {
  // The entries whose hashes the checks ask for.
  std::set<std::int64_t> asked;
  for (const ChainSeal& seal : seals) asked.insert(seal.entryCount);
  if (marker) asked.insert(marker->position.seq);
  // A start answers for the entries before it only where its chain verified and it holds
  // the hash of every entry asked about there.
  const auto answers = [&](const JournalFacts& facts) {
    return facts.verified && std::all_of(asked.begin(), asked.end(), [&](std::int64_t seq) {
             return seq < 1 || seq > facts.verified->end.seq || facts.hashes.count(seq);
           });
  };

  JournalReading reading;
  const auto body = [&](const AuditEntry& entry, bool chainHolds) {
    reading.lastSeq = entry.seq;
    if (marker && entry.seq == marker->position.seq && entry.entryHash == marker->position.hash) {
      reading.markerFound = true;
      reading.markerChained = chainHolds;
    }
    if (asked.count(entry.seq)) reading.hashes.emplace(entry.seq, entry.entryHash);
    reading.read(entry);
  };
  std::optional<AuditJournal::VerifyingRead> read;
  if (from && answers(*from)) {
    static_cast<JournalFacts&>(reading) = *from;
    if (marker && marker->position.seq <= from->verified->end.seq) {
      const auto found = from->hashes.find(marker->position.seq);
      reading.markerFound = reading.markerChained = found != from->hashes.end() && found->second == marker->position.hash;
    }
    read = journal_->forEachEntryVerifyingAfter(*from->verified, body);
    reading.tookUp = read.has_value();
  }
  if (!read) {
    reading = {};
    read = journal_->forEachEntryVerifyingAfter({}, body);
  }
  reading.brokenAt = read->brokenAt;
  reading.verified = read->verified;
  // What a later reading from here needs: the hashes asked about, and its last entry's.
  if (reading.verified && reading.verified->end.seq > 0)
    reading.hashes.emplace(reading.verified->end.seq, reading.verified->end.hash);
  std::erase_if(reading.hashes, [&](const auto& hash) {
    return !asked.count(hash.first) && !(reading.verified && hash.first == reading.verified->end.seq);
  });
  // The record's list is sorted already, and stays so unless the entries after it add to it.
  if (!std::is_sorted(reading.ingested.begin(), reading.ingested.end()))
    std::sort(reading.ingested.begin(), reading.ingested.end());
  reading.ingested.erase(std::unique(reading.ingested.begin(), reading.ingested.end()), reading.ingested.end());
  return reading;
}

namespace {

namespace fs = std::filesystem;

// A read-only opening writes nothing into the archive, so the record of what it read is
// kept in the reader's own cache ($XDG_CACHE_HOME, else ~/.cache), one file for each
// journal by the digest of its path: the next opening, read-only or not, takes up from
// whichever record reaches further. It is held to the journal's bytes like the archive's
// own, so a stale or foreign one is passed over. Nothing when there is no cache folder.
std::optional<fs::path> readerRecordPath(const fs::path& journal) {
  fs::path base;
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache == '/') {
    base = cache;
  } else if (const char* home = std::getenv("HOME"); home && *home == '/') {
    base = fs::path(home) / ".cache";
  } else {
    return std::nullopt;
  }
  std::error_code error;
  const fs::path absolute = fs::absolute(journal, error).lexically_normal();
  if (error) return std::nullopt;
  return base / "ch.brackenfield.vellumbox" / "journal-records" / (sha256Hex(absolute.string()) + ".checkpoint");
}

// The records of journals read most recently are kept; a reader of many archives (or of
// many copies) does not collect one for each forever.
constexpr std::size_t mostReaderRecords = 32;

void pruneReaderRecords(const fs::path& folder) {
  std::vector<std::pair<fs::file_time_type, fs::path>> records;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
    if (entry.path().extension() == ".checkpoint") {
      const fs::file_time_type written = entry.last_write_time(error);
      if (!error) records.emplace_back(written, entry.path());
    }
  if (records.size() <= mostReaderRecords) return;
  std::sort(records.begin(), records.end());
  for (std::size_t i = 0; i + mostReaderRecords < records.size(); ++i) fs::remove(records[i].second, error);
}

// Keeps a verified reading of the journal in the reader's cache. A failure is only logged:
// the next opening reads more.
void keepReaderRecord(const JournalFacts& reading, const fs::path& journal) noexcept {
  try {
    const std::optional<fs::path> record = readerRecordPath(journal);
    if (!record) return;
    fileio::createPrivateDirectories(record->parent_path());
    reading.save(*record);
    pruneReaderRecords(record->parent_path());
  } catch (const std::exception& e) {
    log::info("archive", std::string("what the journal holds was not noted for the next opening: ") + e.what());
  }
}

}  // namespace

MailArchive::JournalReading MailArchive::readJournalAndSeals(const std::optional<JournalMarker>& marker,
                                                             const JournalFacts* from) const {
  std::optional<JournalFacts> recorded;
  if (!from) {
    recorded = JournalFacts::load(JournalFacts::recordPath(journal_->path()));
    if (readOnly_) {
      const std::optional<fs::path> readerRecord = readerRecordPath(journal_->path());
      std::optional<JournalFacts> read = readerRecord ? JournalFacts::load(*readerRecord) : std::nullopt;
      if (read && read->verified &&
          (!recorded || !recorded->verified || read->verified->length > recorded->verified->length))
        recorded = std::move(read);
    }
    if (recorded) from = &*recorded;
  }
  Sealer::SealReading seals = sealer_->readSeals(from ? from->sealFiles : Sealer::SealsByFile());
  JournalReading reading = readJournal(marker, seals.seals, from);
  if (recorded && reading.tookUp) reading.recordEnd = JournalRecordEnd::of(*recorded);
  reading.seals = std::move(seals.seals);
  reading.sealFiles = std::move(seals.byFile);
  return reading;
}

MailArchive::JournalRecordEnd MailArchive::JournalRecordEnd::of(const JournalFacts& verified) {
  JournalRecordEnd end{*verified.verified, {}};
  for (const auto& file : verified.sealFiles) end.sealFiles.push_back(file.first);
  return end;
}

JournalFacts MailArchive::journalFactsNow() const {
  return readJournal(std::nullopt, {}, journalAtOpening_ ? &*journalAtOpening_ : nullptr);
}

void MailArchive::recordJournalFacts(const JournalFacts& facts) noexcept {
  if (readOnly_ || !journal_->isWritable() || !facts.verified || facts.brokenAt) return;
  JournalRecordEnd end = JournalRecordEnd::of(facts);
  if (end == journalRecordedTo_) return;
  try {
    facts.save(JournalFacts::recordPath(journal_->path()));
    journalRecordedTo_ = std::move(end);
  } catch (const std::exception& e) {
    log::warning("archive", std::string("the journal's checkpoint could not be written: ") + e.what());
  }
}

void MailArchive::bringJournalRecordUpToDateLocked(const char* category) noexcept {
  if (!journalAtOpening_ || !journalAtOpening_->verified) return;
  try {
    const std::optional<JournalMarker> marker = journalMarker(*catalog_);
    recordJournalFacts(
        readJournalAndSeals(marker && marker->position.seq > 0 ? marker : std::nullopt, &*journalAtOpening_));
  } catch (const std::exception& e) {
    log::warning(category, std::string("the journal's checkpoint was not brought up to date: ") + e.what());
  }
}

bool MailArchive::settledUnderSeal(const JournalReading& reading, std::int64_t settlingSeq) const {
  // Any chained line can say the seals are settled: only a seal of the archive's key over
  // the entry that says it, whose signature holds, makes it so.
  std::string key;
  try {
    key = sealer_->publicKeyBase64();
  } catch (const std::exception& e) {
    log::warning("archive", std::string("the seal key cannot be read to check a rebuild's seal: ") + e.what());
    return false;
  }
  for (const ChainSeal& seal : sealer_->allSeals()) {
    if (seal.entryCount < settlingSeq || seal.publicKey != key) continue;
    const auto signedEntry = reading.hashes.find(seal.entryCount);
    if (signedEntry != reading.hashes.end() && signedEntry->second == seal.chainHead && Sealer::verify(seal, key))
      return true;
  }
  return false;
}

std::vector<ChainSeal> MailArchive::sealsTheJournalLacks(const JournalReading& reading,
                                                         const std::vector<ChainSeal>& seals,
                                                         std::vector<ChainSeal>* interrupted) const {
  std::vector<ChainSeal> lacking;
  std::map<std::int64_t, bool> settled;  // by the entry that says so
  for (const ChainSeal& seal : seals) {
    if (const auto left = reading.sealsLeftBehind.find(seal.sealNumber); left != reading.sealsLeftBehind.end()) {
      const auto known = settled.find(left->second);
      const bool underSeal =
          known != settled.end() ? known->second : (settled[left->second] = settledUnderSeal(reading, left->second));
      if (underSeal) continue;
    }
    const auto signedEntry = reading.hashes.find(seal.entryCount);
    if (signedEntry == reading.hashes.end() || signedEntry->second != seal.chainHead)
      lacking.push_back(seal);
    else if (interrupted && !reading.sealsJournalled.count(seal.sealNumber))
      interrupted->push_back(seal);
  }
  return lacking;
}

void MailArchive::noteSealsLeftBehind(AuditEntry::Details& details) const {
  const JournalReading reading = readJournalAndSeals(std::nullopt);
  std::vector<std::int64_t> numbers;
  for (const ChainSeal& seal : sealsTheJournalLacks(reading, reading.seals)) numbers.push_back(seal.sealNumber);
  if (!numbers.empty()) details[JournalFacts::sealsLeftBehindKey] = joinedIDs(numbers);
}

MailArchive::JournalAssessment MailArchive::assessJournal(const std::optional<JournalMarker>& marker,
                                                        const JournalFacts* from) const {
  JournalAssessment assessed;
  const std::optional<JournalMarker> anchored =
      marker && marker->position.seq > 0 ? marker : std::optional<JournalMarker>();
  // Only the seal files' names and signed entries: their signatures are Verify's to check.
  assessed.reading = readJournalAndSeals(anchored, from);
  const JournalReading& reading = assessed.reading;
  const std::vector<ChainSeal>& seals = reading.seals;
  std::optional<JournalShortfall>& shortfall = assessed.shortfall;
  if (anchored) {
    const std::int64_t seen = anchored->position.seq;
    // A break before the entry the catalog saw is damage the catalog lived with; Verify names it.
    if (reading.markerFound && reading.markerChained && reading.brokenAt)
      shortfall = JournalShortfall{seen, reading.lastSeq, false, reading.brokenAt, {}};
    else if (!reading.markerFound && reading.brokenAt)
      shortfall = JournalShortfall{seen, reading.lastSeq, false, reading.brokenAt, {}};
  }
  const std::vector<ChainSeal> lacking = sealsTheJournalLacks(reading, seals, &assessed.interrupted);
  if (anchored && !shortfall && !reading.markerFound) {
    // Shorter than the catalog saw it: cut, unless a seal signs another entry within it.
    const bool other = std::any_of(lacking.begin(), lacking.end(),
                                   [&](const ChainSeal& seal) { return seal.entryCount <= reading.lastSeq; });
    shortfall = JournalShortfall{anchored->position.seq, reading.lastSeq,
                                 other || reading.lastSeq >= anchored->position.seq, std::nullopt, {}};
  }
  if (!shortfall && !lacking.empty()) {
    std::vector<std::int64_t> numbers;
    std::int64_t reached = 0;
    for (const ChainSeal& seal : lacking) {
      numbers.push_back(seal.sealNumber);
      reached = std::max(reached, seal.entryCount);
    }
    shortfall = JournalShortfall{reached, reading.lastSeq, false, std::nullopt, joinedIDs(numbers)};
  }
  // The journal is this archive's as far as a seal file or the catalog's marker holds an
  // entry of it with its hash: the chain ties every entry before that one to it.
  std::int64_t confirmed = reading.markerFound && reading.markerChained ? anchored->position.seq : 0;
  for (const ChainSeal& seal : seals) {
    const auto signedEntry = reading.hashes.find(seal.entryCount);
    if (signedEntry != reading.hashes.end() && signedEntry->second == seal.chainHead &&
        (!reading.brokenAt || seal.entryCount < *reading.brokenAt))
      confirmed = std::max(confirmed, seal.entryCount);
  }
  assessed.ground = JournalGround::of(reading, shortfall.has_value(), confirmed);
  return assessed;
}

std::optional<std::string> MailArchive::checkJournalAnchorLocked() {
  if (catalog_->db().path() == ":memory:") return std::nullopt;
  // Taken before the opening changes the catalog: what it then applies changes the digest.
  // A read-only opening applies nothing, and its reads ask for the marker when they need it.
  if (!readOnly_) trustedMarkerAtOpening_ = trustedJournalMarker(*catalog_);
  JournalAssessment assessed = assessJournal(journalMarker(*catalog_));
  JournalReading& reading = assessed.reading;
  const std::optional<JournalShortfall>& shortfall = assessed.shortfall;
  journalChainVerified_ = !reading.brokenAt;
  journalRecordedTo_ = reading.recordEnd;
  journalGround_ = assessed.ground;
  recordJournalFacts(reading);
  // A read-only opening that read past the record it took up from (or read the journal
  // whole) keeps what it read where the next opening finds it, outside the archive.
  if (readOnly_ && reading.verified && !reading.brokenAt &&
      !(reading.recordEnd && *reading.recordEnd == JournalRecordEnd::of(reading)))
    keepReaderRecord(reading, journal_->path());
  journalAtOpening_ = reading;
  noteInterruptedOperation(noteMessagesTheCatalogLacksLocked(reading, !assessed.ground.whole()));

  if (!shortfall) {
    if (!readOnly_ && journal_->isWritable()) noteInterruptedOperation(journalInterruptedSealsLocked(assessed.interrupted));
    if (reading.brokenAt)
      return "The audit journal's chain does not verify from entry " + std::to_string(*reading.brokenAt) +
             ": the erasures and releases it records are not carried out when the archive is opened. Verify the "
             "archive to see the damage.";
    return std::nullopt;
  }
  journalCut_ = shortfall;
  if (!readOnly_ && journal_->isWritable()) {
    AuditEntry::Details details{
        {"problem", !shortfall->seals.empty() ? "seal files sign entries the journal does not hold"
                    : shortfall->splicedAt   ? "entries whose chain does not verify follow the one the catalog last saw"
                    : shortfall->replaced    ? "the journal's entry the catalog last saw is not there"
                                             : "the journal is shorter than the catalog last saw it"},
        {"catalog_saw_seq", std::to_string(shortfall->recordedSeq)},
        {"journal_seq", std::to_string(shortfall->journalSeq)},
        {"refused", "erasure, release, disposal and sealing"}};
    if (!shortfall->seals.empty()) details["seals"] = shortfall->seals;
    if (shortfall->splicedAt) details["chain_broken_at"] = std::to_string(*shortfall->splicedAt);
    journal_->append(AuditAction::integrityFailed, std::string("journal"), details);
  }
  return shortfall->error().what();
}

std::optional<std::string> MailArchive::journalInterruptedSealsLocked(const std::vector<ChainSeal>& seals) {
  if (seals.empty()) return std::nullopt;
  std::vector<std::int64_t> numbers;
  for (const ChainSeal& seal : seals) {
    journal_->append(AuditAction::chainSealed, std::to_string(seal.sealNumber),
                     {{"head", seal.chainHead},
                      {"entries", std::to_string(seal.entryCount)},
                      {"messages", std::to_string(seal.messageCount)},
                      {"key", seal.publicKey.substr(0, 16)},
                      {"note", "the seal was interrupted between its file and this entry, which the next opening "
                               "wrote"}});
    numbers.push_back(seal.sealNumber);
  }
  return "The seal(s) " + joinedIDs(numbers) +
         " were interrupted between the seal file and its journal entry; the entry was written now. Nothing was "
         "lost: the seal signs entries the journal holds.";
}

std::optional<std::string> MailArchive::noteMessagesTheCatalogLacksLocked(const JournalReading& reading,
                                                                          bool otherEntries) {
  // Counted first: only a catalog with fewer stored messages than the journal names is
  // held against it digest by digest. Counted as all rows less the unfinished ones, which
  // an index lists, so that the count reads no message row.
  const std::int64_t stored =
      catalog_->db()
          .scalar("SELECT (SELECT COUNT(*) FROM message) - (SELECT COUNT(*) FROM message WHERE pack_id IS NULL)")
          .intValue()
          .value_or(0);
  if (stored >= static_cast<std::int64_t>(reading.ingested.size())) return std::nullopt;
  std::vector<std::uint64_t> inCatalog;
  catalog_->forEachSelected("SELECT sha256 FROM message WHERE pack_id IS NOT NULL", {}, [&](const Row& row) {
    inCatalog.push_back(JournalFacts::fingerprint(row.string("sha256").value_or("")));
    return true;
  });
  std::sort(inCatalog.begin(), inCatalog.end());
  std::int64_t missing = 0;
  for (std::uint64_t message : reading.ingested)
    if (!std::binary_search(inCatalog.begin(), inCatalog.end(), message)) ++missing;
  if (missing == 0) return std::nullopt;
  if (otherEntries)
    return "The journal records " + std::to_string(missing) +
           " stored message(s) the catalog lacks, in entries that are another copy's of the archive or past a break "
           "in its chain: they may be that copy's imports, which no pack of this archive holds. A rebuild of the "
           "catalog keeps a row for each, without its text where no pack holds it.";
  return "The catalog lacks " + std::to_string(missing) +
         " stored message(s) the journal records (a catalog put back from an older backup): until the catalog is "
         "rebuilt they are left out of lists, searches, legal holds, data-subject reviews and exports. Rebuild the "
         "catalog from the pack files (Archive \u25B8 Rebuild Catalog from Pack Files\u2026, or \u201Cvellumbox "
         "rebuild\u201D) to bring them back.";
}

void MailArchive::requireJournalAgreesLocked(bool disposal) const {
  if (journalCut_) throw journalCut_->error();
  if (!journalHoldsApplied_) throw ArchiveError::journalledHoldsNotApplied();
  if (disposal && retentionUnsettled_.any()) throw ArchiveError::journalledRetentionNotApplied();
  // A disposal reads the journal whole in requirePolicyJournalledLocked, next.
  if (!disposal) requireFullReadAgreesLocked();
}

std::optional<std::string> MailArchive::applyJournalledHoldsLocked() {
  if (readOnly_) return std::nullopt;
  if (catalog_->db().path() == ":memory:") {
    journalHoldsApplied_ = true;
    return std::nullopt;
  }
  // A journal whose chain does not verify is no ground for releasing anything: only the
  // holds it places are taken, which keep mail.
  const JournalledHolds journalled =
      journalAtOpening_ ? journalGround_.holds(journalAtOpening_->entries) : JournalledHolds();
  const bool releases = journalChainVerified_ && !journalCut_;
  std::map<std::string, LegalHold> inCatalog;
  for (LegalHold& hold : catalog_->holds(false)) inCatalog.emplace(hold.id, std::move(hold));
  std::vector<std::string> placed, released;
  std::int64_t covered = 0;
  for (const LegalHold& hold : journalled.inOrder()) {
    const auto found = inCatalog.find(hold.id);
    const bool activeInCatalog = found != inCatalog.end() && found->second.isActive();
    if (hold.isActive() && !activeInCatalog) {
      // The criteria select the messages again, as a rebuild would.
      const std::vector<std::int64_t> ids = holdcoverage::messageIDs(hold.criteria, *catalog_);
      catalog_->inTransaction([&] {
        catalog_->saveHold(hold);
        catalog_->applyHold(hold.id, ids);
      });
      covered += static_cast<std::int64_t>(ids.size());
      placed.push_back(hold.name);
    } else if (releases && !hold.isActive() && activeInCatalog) {
      catalog_->inTransaction([&] {
        catalog_->saveHold(hold);
        catalog_->clearHold(hold.id);
      });
      released.push_back(hold.name);
    }
  }
  journalHoldsApplied_ = true;
  if (placed.empty() && released.empty()) return std::nullopt;
  AuditEntry::Details details{{"problem", "the catalog did not show legal holds the journal records"},
                              {"why", "a catalog restored from a backup"}};
  if (!placed.empty()) details["placed_again"] = joinedNames(placed);
  if (!released.empty()) details["released_again"] = joinedNames(released);
  journal_->append(AuditAction::integrityFailed, std::string("journalled holds"), details);
  std::string notice;
  if (!placed.empty())
    notice = "The catalog did not hold the legal hold(s) " + joinedNames(placed) +
             ", which the journal records (a catalog restored from a backup): they were placed again and cover " +
             std::to_string(covered) + " messages.";
  if (!released.empty())
    notice += (notice.empty() ? "" : " ") + std::string("The catalog still showed the legal hold(s) ") +
              joinedNames(released) + " as active, which the journal records as released: they were released.";
  return notice;
}

std::optional<std::string> MailArchive::noteUnsettledRetentionLocked() {
  if (readOnly_ || catalog_->db().path() == ":memory:") return std::nullopt;
  // Only a marker tells what the catalog saw: a rebuilt catalog has its classes from the
  // records and the journal, a new one has nothing to reclassify. A marker the catalog does
  // not match says nothing of it: every recomputation the journal records counts then.
  if (!journalMarker(*catalog_)) return std::nullopt;
  const auto read = [&](const AuditEntry& entry) {
    const auto action = entry.details.find("action");
    if (entry.action != AuditAction::retentionApplied || action == entry.details.end()) return;
    // Completed by this opening from its record: the catalog shows it.
    if (retentionCompletedAtOpening_ && entry.seq == *retentionCompletedAtOpening_) return;
    if (action->second == "reclassified") retentionUnsettled_.reclassified = true;
    if (action->second == "dates recomputed") retentionUnsettled_.datesRecomputed = true;
  };
  const std::optional<JournalPosition>& seen = trustedMarkerAtOpening_;
  if (!seen || !journal_->forEachEntryAfter(*seen, {AuditAction::retentionApplied}, read)) {
    retentionUnsettled_ = {};
    for (const AuditEntry& entry : journalFactsNow().entries) read(entry);
  }
  if (!retentionUnsettled_.any()) return std::nullopt;
  return ArchiveError::journalledRetentionNotApplied().what();
}

std::vector<LegalHold> MailArchive::holdsOnlyTheJournalShows() {
  std::set<std::string> active;
  for (const LegalHold& hold : catalog().holds(true)) active.insert(hold.id);
  std::vector<LegalHold> only;
  for (LegalHold& hold : journalGround_.holds(journalFactsNow().entries).inOrder())
    if (hold.isActive() && !active.count(hold.id)) only.push_back(std::move(hold));
  return only;
}

bool MailArchive::heldByJournal(std::int64_t messageID) {
  if (!readOnly_) return false;
  std::call_once(heldByJournalOnce_, [&] { heldByJournal_ = holdsOnlyTheJournalShows(); });
  for (const LegalHold& hold : heldByJournal_) {
    try {
      if (holdcoverage::mayCover(hold.criteria, messageID, catalog())) return true;
    } catch (const SearchError&) {
      return true;
    }
  }
  return false;
}

}  // namespace vb
