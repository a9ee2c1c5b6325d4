// Storing one message: preparation (outside any lock, any number at once) and the
// serial commit that writes blobs, the record, the catalog rows, the recovery line and
// the journal entry.
#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/DictionaryState.h"
#include "ArchiveStore/Core/MailArchiveInternals.h"
#include "ArchiveStore/Core/SolidBlockQueue.h"
#include "ArchiveStore/Core/PreparedMessage.h"
#include "ArchiveStore/Storage/ContentKeyStore.h"
#include "ArchiveStore/Storage/Deflate.h"
#include "ArchiveStore/Storage/PackStore.h"
#include "ArchiveStore/Storage/RecoveryIndex.h"
#include "Foundation/SQLiteDatabase.h"
#include "Compliance/Journal/AuditJournal.h"
#include "Foundation/Log.h"
#include "Foundation/SHA256.h"
#include "Foundation/StrictNumber.h"

namespace vb {

// Every record of a message the archive takes fits the store's record limit: its
// literal runs and framing, or one attachment's bytes, compressed, sealed or stored.
static_assert(SourceMessage::largestArchived + (std::int64_t{1} << 20) <= PackStore::maxRecordSize);

namespace {

// The source identifier as a UID: optional sign, decimal digits, no overflow.
std::optional<std::int64_t> uidOf(const std::optional<std::string>& identifier) {
  if (!identifier || identifier->empty()) return std::nullopt;
  std::string_view text = *identifier;
  if (text.front() == '+') {
    text.remove_prefix(1);
    if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
  }
  return parseInteger<std::int64_t>(text);
}

// The meter for reading one message (its MIME tree, bodies and the TNEF parts in it),
// named as the import reports the message.
WorkMeter readingMeter(const SourceMessage& source) {
  return MessageRows::meter(messagePlace(source), source.raw.size());
}

}  // namespace

std::string messagePlace(const SourceMessage& source) {
  std::string name = source.originPath.value_or("the message");
  if (source.ordinal)
    name += ", message " + std::to_string(*source.ordinal);
  else if (source.sourceIdentifier && name.find(*source.sourceIdentifier) == std::string::npos)
    name += ", message " + *source.sourceIdentifier;
  return name;
}

// Preparation

std::optional<PreparedMessage> MailArchive::prepareOne(const SourceMessage& source) {
  SourceMessage copy = source;
  return prepareTakingBytes(copy);
}

std::optional<PreparedMessage> MailArchive::prepareTakingBytes(SourceMessage& source) {
  if (source.raw.empty()) return std::nullopt;
  // Refused before it is parsed: preparing it would hold it several times over, only for
  // the store to refuse its record. Named by its place, subject and date, for the user to
  // find it.
  if (static_cast<std::int64_t>(source.raw.size()) > SourceMessage::largestArchived)
    throw std::length_error(SourceMessage::tooLargeToStore(messagePlace(source), source.raw, source.raw.size()));
  WorkMeter reading = readingMeter(source);
  // The bytes are parsed where they lie and move on with the prepared message: a large
  // message is held once, not once by the source, once by the parse and once prepared.
  // Whatever stops the preparation hands them back to the source, which reports it.
  const auto bytes = std::make_shared<Bytes>(std::move(source.raw));
  struct HandBack {
    SourceMessage& source;
    const std::shared_ptr<Bytes>& bytes;
    bool done = false;
    ~HandBack() {
      if (!done) source.raw = std::move(*bytes);
    }
  } handBack{source, bytes};
  PreparedMessage p(source);
  {
    const ParsedMessage parsed(bytes, reading);
    p.hash = sha256Hex(parsed.raw());
    static_cast<MessageRows&>(p) =
        MessageRows::read(parsed, source.internalDate, manifest().policy.indexAttachmentText, reading);
    prepareRecord(parsed, p);
  }
  p.source.raw = std::move(*bytes);
  handBack.done = true;
  return p;
}

void MailArchive::prepareRecord(const ParsedMessage& parsed, PreparedMessage& p) {
  const Bytes& raw = parsed.raw();
  // Settings snapshot: the dictionary's number travels with its bytes.
  const ArchiveManifest settings = manifest();
  const std::int64_t threshold = settings.attachmentExtractionThreshold;
  const CompressionEffort effort = settings.compressionEffort;
  auto [dictionaryID, dictionaryBytes] = activeDictionarySnapshot();
  p.dictionaryID = dictionaryID;

  auto readerVersionFor = [](Codec codec) -> std::int64_t { return codec == Codec::brotli ? 2 : 1; };

  std::vector<const AttachmentRef*> candidates;
  for (const AttachmentRef& a : p.attachments)
    if (static_cast<std::int64_t>(a.encodedSize) >= threshold) candidates.push_back(&a);
  std::stable_sort(candidates.begin(), candidates.end(), [](const AttachmentRef* x, const AttachmentRef* y) {
    return x->encodedRange.lowerBound < y->encodedRange.lowerBound;
  });

  // The record's literal runs are read where they lie in the message, not copied out.
  std::vector<MessageRecord::SegmentView> segments;
  std::size_t cursor = 0;
  for (const AttachmentRef* r : candidates) {
    const ByteRange range = r->encodedRange;
    if (range.lowerBound < cursor) continue;
    if (range.upperBound > raw.size() || range.upperBound < range.lowerBound) continue;
    if (cursor < range.lowerBound)
      segments.push_back(MessageRecord::SegmentView::literal(ByteView(raw).substr(cursor, range.lowerBound - cursor)));
    const ByteView encoded = ByteView(raw).substr(range.lowerBound, range.size());
    PreparedBlob blob;
    blob.ref = *r;
    blob.encodedLength = static_cast<std::int64_t>(encoded.size());
    std::optional<std::pair<Base64Recipe, Bytes>> analysed = Base64Recipe::analyze(encoded);
    if (analysed) blob.recipe = analysed->first.toJSON();
    blob.compressed = analysed ? Compressor::compress(std::move(analysed->second), dictionaryBytes, effort)
                               : Compressor::compress(encoded, dictionaryBytes, effort);
    analysed.reset();
    blob.compressedCRC32 = Deflate::crc32(blob.compressed.payload);
    blob.dictionaryID = dictionaryID;
    raiseMinimumReaderVersion(readerVersionFor(blob.compressed.codec));
    segments.push_back(MessageRecord::SegmentView::blob(r->encodedHash, blob.encodedLength));
    p.extracted.push_back(std::move(blob));
    cursor = range.upperBound;
  }
  if (cursor < raw.size()) segments.push_back(MessageRecord::SegmentView::literal(ByteView(raw).substr(cursor)));

  Bytes record = MessageRecord::encode(segments);
  p.recordLength = static_cast<std::int64_t>(record.size());
  p.forSolidBlock = effort == CompressionEffort::smallest && !settings.policy.cryptoShreddingEnabled;
  if (p.forSolidBlock) {
    p.recordPlain = std::make_shared<const Bytes>(std::move(record));
    p.compressed = CompressedRecord{Bytes(), Codec::stored, p.recordLength};
  } else {
    // Only the compressed form waits for the commit; a record that does not compress
    // moves into it rather than being copied.
    p.compressed = Compressor::compress(std::move(record), dictionaryBytes, effort);
    p.compressedCRC32 = Deflate::crc32(p.compressed.payload);
    raiseMinimumReaderVersion(readerVersionFor(p.compressed.codec));
  }

}

std::vector<std::optional<PreparedMessage>> MailArchive::prepareBatch(const std::vector<SourceMessage>& sources) {
  std::vector<std::optional<PreparedMessage>> results(sources.size());
  auto prepare = [&](std::size_t i) noexcept {
    try {
      results[i] = prepareOne(sources[i]);
    } catch (const std::exception& e) {
      log::warning("import", std::string("a message could not be prepared: ") + e.what());
      results[i].reset();
    } catch (...) {
      log::warning("import", "a message could not be prepared");
      results[i].reset();
    }
  };
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t workers = std::min(sources.size(), cores);
  if (workers <= 1) {
    for (std::size_t i = 0; i < sources.size(); ++i) prepare(i);
    return results;
  }
  std::atomic<std::size_t> next{0};
  auto work = [&]() noexcept {
    for (std::size_t i = next.fetch_add(1); i < sources.size(); i = next.fetch_add(1)) prepare(i);
  };
  std::vector<std::thread> threads;
  threads.reserve(workers - 1);
  try {
    for (std::size_t w = 1; w < workers; ++w) threads.emplace_back(work);
  } catch (const std::system_error& e) {
    // Fewer threads than wished for: the ones that started and this one share the batch.
    log::warning("import", std::string("preparing with fewer threads: ") + e.what());
  }
  work();
  for (std::thread& t : threads) t.join();
  return results;
}

// Commit

IngestOutcome MailArchive::ingest(const SourceMessage& source, std::int64_t folderID,
                                  const std::optional<RetentionClass>& retentionClass) {
  if (readOnly_) return IngestOutcome::failed("archive is read-only");
  IngestOutcome failure;
  std::optional<PreparedMessage> prepared = prepareOrFail(source, failure);
  if (!prepared) return failure;
  return commit(*prepared, folderID, retentionClass);
}

std::optional<PreparedMessage> MailArchive::prepareOrFail(const SourceMessage& source, IngestOutcome& failure) {
  SourceMessage copy = source;
  return prepareTakingBytesOrFail(copy, failure);
}

std::optional<PreparedMessage> MailArchive::prepareTakingBytesOrFail(SourceMessage& source, IngestOutcome& failure) {
  std::optional<PreparedMessage> prepared;
  try {
    prepared = prepareTakingBytes(source);
  } catch (const std::exception& e) {
    failure = IngestOutcome::failed(sha256Hex(source.raw).substr(0, 12) + ": " + e.what());
    return std::nullopt;
  }
  if (!prepared) failure = IngestOutcome::failed("empty message");
  return prepared;
}

IngestOutcome MailArchive::commit(const PreparedMessage& prepared, std::int64_t folderID,
                                  const std::optional<RetentionClass>& retentionClass) {
  if (readOnly_) return IngestOutcome::failed("archive is read-only");
  std::unique_lock writer(writerMutex_, std::defer_lock);
  try {
    writer.lock();
  } catch (const ArchiveError& busy) {
    return IngestOutcome::failed(busy.what());
  }
  writerMutex_.assertHeld();
  return commitHoldingWriter(prepared, folderID, retentionClass);
}

IngestOutcome MailArchive::commitHoldingWriter(const PreparedMessage& prepared, std::int64_t folderID,
                                               const std::optional<RetentionClass>& retentionClass) noexcept {
  try {
    return commitLocked(prepared, folderID, retentionClass);
  } catch (const std::exception& e) {
    return IngestOutcome::failed(prepared.hash.substr(0, 12) + ": " + e.what(), importnote::fileFailureOf(e));
  } catch (...) {
    return IngestOutcome::failed(prepared.hash.substr(0, 12) + ": unknown failure");
  }
}

IngestOutcome MailArchive::commitLocked(const PreparedMessage& prepared, std::int64_t folderID,
                                        const std::optional<RetentionClass>& retentionClass) {
  const std::string& hash = prepared.hash;
  const SourceMessage& source = prepared.source;
  const std::optional<std::int64_t> uid = uidOf(source.sourceIdentifier);

  // Duplicate check. A message whose row was kept without its text (its record could not
  // be read) is no duplicate: this copy gives it a record again.
  std::optional<std::int64_t> existing;
  std::optional<MessageRow> textless;
  try {
    existing = catalog_->db().scalar("SELECT id FROM message WHERE sha256 = ?", {hash}).intValue();
    if (existing) textless = rowWithoutTextLocked(*existing);
    if (existing && !textless) {
      // The new mailbox gets its own recovery line, pointing at the existing record, or a
      // rebuild would give the message back without it. The line is on disk before the
      // link commits (inside a batch, before the batch commits). A record still queued
      // for a solid block has no place to point at yet: the block is written first.
      if (solidBlocks_->contains(*existing)) flushSolidBlockLocked();
      recordDuplicateMembership(*existing, folderID, uid, source.flags, source.internalDate);
      catalog_->linkMessage(*existing, folderID, uid, source.flags, std::nullopt);
      journal_->append(AuditAction::messageDuplicate, hash, {{"folder_id", std::to_string(folderID)}});
      return IngestOutcome::duplicate(*existing);
    }
  } catch (const std::exception& e) {
    return IngestOutcome::failed(std::string("catalog lookup failed: ") + e.what());
  }

  noteForDictionaryTrainingLocked(source.raw);

  const ArchiveManifest settings = manifest();
  const bool crypto = settings.policy.cryptoShreddingEnabled;
  // A restored record is written at once: its row already points at the unreadable one.
  const bool solid = prepared.forSolidBlock && settings.compressionEffort == CompressionEffort::smallest && !crypto &&
                     !textless;
  std::int64_t id = -1;
  bool queued = false;
  std::int64_t storedBytes = 0;
  // What the message's transaction wrote before it failed, when a batch's transaction holds it.
  bool rowsBegun = false;
  MessageRows::Written written;
  try {
    std::vector<CutBlob> cut;
    for (const PreparedBlob& blob : prepared.extracted)
      cut.push_back({blob.ref.encodedRange, commitBlob(blob), blob.ref.encodedHash});
    const std::vector<StoredAttachment> attachments = prepared.attachmentRows(cut);

    // The catalog alone would hand out the lowest free id above its rows, so an id whose
    // commit failed or whose batch rolled back would come round again. Its record, recovery
    // line and content key may already be stored: such an id is never given to another
    // message, or the new key would replace the old one and a rebuild would find two records
    // under one id. The row itself is written complete, in one statement, with the others.
    id = textless ? textless->id : handOutMessageIDLocked();

    RecordFlags flags = RecordFlags::make(prepared.compressed.codec, crypto, false);
    std::optional<PackLocation> location;
    if (!solid) {
      // A record prepared for a solid block whose archive stopped using them meanwhile is
      // stored on its own, uncompressed (its flags say so).
      const Bytes& plain = prepared.forSolidBlock ? *prepared.recordPlain : prepared.compressed.payload;
      Bytes sealed;
      if (crypto) {
        // A key the store still holds for a restored message is used again, so that its
        // first record opens with it too should its pack come back.
        std::optional<SymmetricKey> kept;
        if (textless) kept = keptKeyLocked(id);
        SymmetricKey key = kept ? *kept : keys_->newKey(id, hash);
        sealed = ContentKeyStore::seal(plain, key, hash);
      }
      const Bytes& payload = crypto ? sealed : plain;
      // The prepared sum covers the compressed bytes only; sealed or plain ones are summed here.
      const bool preparedBytes = !crypto && !prepared.forSolidBlock;
      std::int64_t packID = nextPack(static_cast<std::int64_t>(payload.size()) + PackStore::headerSize);
      location = packs_->append(payload, prepared.recordLength, flags,
                                prepared.dictionaryID, packID,
                                preparedBytes ? prepared.compressedCRC32 : std::nullopt);
      unsynchronizedWrites_ = true;
      storedBytes = location->storedLength;
    } else {
      flags = RecordFlags{RecordFlags::solidLZMA};
    }

    const StoredRecord stored{location, flags, prepared.dictionaryID, storedBytes, attachments};
    const FolderDescription where = folderDescriptionLocked(folderID);
    const EnvelopeFields& env = prepared.envelope;
    RetentionClass cls = retentionClass ? *retentionClass
                                        : settings.policy.classify(env.participants, where.folder, env.subject,
                                                                   !attachments.empty());
    // A restored message keeps the class its row has.
    if (textless) cls = settings.policy.namedClass(textless->retentionClass);
    const MessageRows::Arrival arrival{
        textless ? textless->ingestedAt : prepared.archivedAt.value_or(Date::now()), source.origin,
        source.reconstructedFrom};
    Catalog::MessageInsert insert = prepared.insert(hash, stored, arrival, cls, settings.policy);
    if (prepared.keptExpiry && !textless) insert.expiresAt = *prepared.keptExpiry;
    const std::string flagsText = Catalog::flagsText(source.flags);

    // The record's recovery line and the pack bytes reach the disk before the catalog
    // rows that point at them commit (inside a batch, before the batch commits).
    if (location) {
      if (RecoveryIndex* index = currentRecoveryIndex(location->packID))
        index->appendMessage(location->offset, hash, where.folder, where.account, uid, flagsText,
                             source.internalDate, cls.identifier, std::nullopt, id);
      if (catalog_->batchDepth() < 1) synchronizeStorageLocked();
    }

    AuditEntry::Details ingested{{"id", std::to_string(id)},
                                 {"size", std::to_string(source.raw.size())},
                                 {"stored", solid ? std::string("in a solid block") : std::to_string(storedBytes)},
                                 {"attachments", std::to_string(attachments.size())},
                                 {"folder_id", std::to_string(folderID)},
                                 {"class", cls.identifier},
                                 {"codec", std::string(label(solid ? Codec::lzma : prepared.compressed.codec))},
                                 {"origin", std::string(rawValue(source.origin))},
                                 {"origin_source", source.reconstructedFrom.value_or("")}};
    // A message carried over from another archive keeps the date it was first archived.
    if (prepared.archivedAt) ingested["archived_at"] = formatFixed(prepared.archivedAt->secondsSince1970, 6);
    // Where the bytes are, for a rebuild that finds neither the pack nor its index.
    if (location) ingested["pack"] = Catalog::packFileName(location->packID);
    if (textless) ingested["restored"] = "its first copy could not be read; this copy was stored in a new record";

    // The message's holds commit with its rows: a crash never leaves it stored unheld.
    catalog_->inTransaction([&] {
      writerMutex_.assertHeld();  // run inside this function
      rowsBegun = true;
      const auto writeRows = [&] {
        if (textless)
          prepared.writeOver(*catalog_, id, insert, attachments, written);
        else
          prepared.write(*catalog_, id, insert, attachments, arrival.archivedAt, written);
        // The row's date is at hand: the membership need not read it back.
        catalog_->linkMessage(id, folderID, uid, source.flags, insert.sentAt);
        applyMatchingHolds(id, prepared, folderID);
        if (!solid) journalIngestLocked(hash, std::move(ingested), catalog_->batchDepth() < 1);
      };
      if (!textless) return writeRows();
      // A restored row that fails stays as it was, without its text, also inside a batch.
      catalog_->db().execute("SAVEPOINT restore_text");
      try {
        writeRows();
      } catch (...) {
        catalog_->db().execute("ROLLBACK TO restore_text");
        catalog_->db().execute("RELEASE restore_text");
        throw;
      }
      catalog_->db().execute("RELEASE restore_text");
    });

    if (solid) {
      PendingSolidMember member{id,
                                hash,
                                prepared.recordPlain,
                                RecordFlags{RecordFlags::solidLZMA},
                                prepared.dictionaryID,
                                where.folder,
                                where.account,
                                uid,
                                flagsText,
                                source.internalDate,
                                cls.identifier,
                                std::move(ingested)};
      queued = true;
      // A block this commit filled and could not write is this commit's failure, reported
      // for its message. The block's members, this one with them, stay queued with their
      // rows, and the next flush writes them: nothing taken from the queue is lost.
      enqueueSolidMemberLocked(std::move(member));
    }

  } catch (...) {
    // A row without its record (a solid block's member that was never queued) must not
    // stand in for the message: a later attempt would otherwise be taken for a duplicate.
    // A queued member keeps its row; its block is still to be written.
    if (id >= 0 && !queued && !textless) {
      try {
        if (rowsBegun && catalog_->batchDepth() >= 1)
          forgetUnfinishedMessageLocked(id, written.retainedBlobs, written.indexed);
        else
          catalog_->discardReservation(id);
      } catch (const std::exception& e) {
        log::warning("archive", std::string("could not remove an unfinished message row: ") + e.what());
      }
    }
    throw;
  }

  applyTagRules(id, prepared);

  ++entriesSinceSeal_;
  if (entriesSinceSeal_ >= settings.policy.sealEveryEntries && !readOnly_) {
    try {
      sealNowLocked();
    } catch (const std::exception& e) {
      log::warning("archive", std::string("sealing after a commit failed: ") + e.what());
    }
  }
  const bool pending = queued && solidBlocks_->contains(id);
  IngestOutcome outcome = IngestOutcome::stored(id, solid ? 0 : storedBytes, pending);
  outcome.restoredText = textless.has_value();
  outcome.unlistedParts = static_cast<std::int64_t>(prepared.unlistedParts);
  outcome.unlistedAddresses = static_cast<std::int64_t>(prepared.unlistedAddresses);
  outcome.unlistedHeaderFields = static_cast<std::int64_t>(prepared.unlistedHeaderFields);
  return outcome;
}

std::optional<MessageRow> MailArchive::rowWithoutTextLocked(std::int64_t id) {
  std::optional<MessageRow> row = catalog_->message(id);
  // A row kept without its text has no size: no stored message is empty.
  if (!row || row->erased || row->size > 0 || !row->packID) return std::nullopt;
  try {
    if (keys_ && keys_->isErased(id)) return std::nullopt;
  } catch (const std::exception& e) {
    // A register that cannot say is no licence to store a message it may list.
    log::warning("archive", "whether message " + std::to_string(id) + " was erased cannot be read: " + e.what());
    return std::nullopt;
  }
  return row;
}

std::optional<std::array<std::uint8_t, 32>> MailArchive::keptKeyLocked(std::int64_t id) {
  try {
    return keys_->key(id);
  } catch (const std::exception& e) {
    log::warning("archive", "the kept key of message " + std::to_string(id) + " cannot be read: " + e.what());
    return std::nullopt;
  }
}

void MailArchive::forgetUnfinishedMessageLocked(std::int64_t id, const std::vector<std::int64_t>& retainedBlobs,
                                                bool indexed) {
  // A batch's transaction does not roll back one message's statements when a later one
  // fails: what it wrote would commit with the batch while the message is reported as not
  // stored, and a later import would take it for a duplicate of itself. Its rows go here;
  // deleting the message row takes its headers, memberships, attachments and holds with it.
  // Words of a text that failed part-way stay in the index under an id no message will
  // have again, which no search shows.
  for (const std::int64_t blob : retainedBlobs) catalog_->releaseBlob(blob);
  if (indexed) catalog_->removeFromIndex(id);
  catalog_->db().run("DELETE FROM message WHERE id = ?", {id});
}

void MailArchive::journalIngestLocked(const std::string& hash, AuditEntry::Details details, bool bytesOnDisk) {
  unjournalledIngests_.emplace_back(hash, std::move(details));
  // Bytes on disk now means every earlier message's bytes are too.
  if (bytesOnDisk) journalSynchronizedIngestsLocked();
}

void MailArchive::journalSynchronizedIngestsLocked() {
  // Whatever happens, the entries are spent: a failure here rolls their rows back (a
  // solid block keeps its members queued, which carry their entries again).
  std::vector<std::pair<std::string, AuditEntry::Details>> entries = std::move(unjournalledIngests_);
  unjournalledIngests_.clear();
  std::vector<AuditJournal::NewEntry> ingested;
  ingested.reserve(entries.size());
  for (auto& [hash, details] : entries)
    ingested.push_back(AuditJournal::NewEntry{AuditAction::messageIngested, std::move(hash), std::move(details)});
  journal_->appendAll(std::move(ingested));
}

void MailArchive::forgetRolledBackRowsLocked(std::size_t keptIngests) {
  folderDescriptions_.clear();
  if (keptIngests < unjournalledIngests_.size())
    unjournalledIngests_.erase(unjournalledIngests_.begin() + static_cast<std::ptrdiff_t>(keptIngests),
                               unjournalledIngests_.end());
  // A queued member whose row went with the transaction has nothing left to point at its
  // block; its record would be written for nobody. Its bytes are dropped with the row.
  solidBlocks_->dropIf([&](const PendingSolidMember& m) {
    try {
      return catalog_->db().scalar("SELECT id FROM message WHERE id = ?", {m.messageID}).isNull();
    } catch (const std::exception& e) {
      log::warning("archive", std::string("could not check a queued message after a rollback: ") + e.what());
    }
    return false;
  });
}

void MailArchive::synchronizeStorage() {
  WriterMutex::Guard writer(writerMutex_);
  synchronizeStorageLocked();
}

MailArchive::FolderDescription MailArchive::folderDescription(std::int64_t folderID) {
  WriterMutex::Guard writer(writerMutex_);
  return folderDescriptionLocked(folderID);
}

MailArchive::FolderDescription MailArchive::folderDescriptionLocked(std::int64_t folderID) {
  if (auto it = folderDescriptions_.find(folderID); it != folderDescriptions_.end()) return it->second;
  FolderDescription d{"INBOX", "unknown"};
  try {
    auto rows = catalog_->db().query(
        "    SELECT f.path AS path, a.name AS account FROM folder f\n"
        "    JOIN account a ON a.id = f.account_id WHERE f.id = ?",
        {folderID});
    if (!rows.empty()) {
      if (auto path = rows.front().string("path")) d.folder = *path;
      if (auto account = rows.front().string("account")) d.account = *account;
    }
  } catch (const std::exception& e) {
    log::warning("import", "the folder " + std::to_string(folderID) + " could not be named: " + e.what());
    return d;  // not kept: the next message asks again
  }
  folderDescriptions_.emplace(folderID, d);
  return d;
}

}  // namespace vb
