// Durability faults reproduced on real files: damaged dictionary files, recovery lines
// cut or never written, a creation or a batch that never finished, a damaged key store.
// Each is followed by open, read and rebuild.
#include <gtest/gtest.h>

#include <algorithm>

#include "ArchiveStore/Core/CatalogRebuildError.h"
#include "ArchiveStore/Storage/DictionaryTrainer.h"
#include "ArchiveStore/Storage/PackStore.h"
#include "CatalogCommitRefusal.h"
#include "Foundation/StrictNumber.h"
#include "MailArchiveTestSupport.h"

namespace vb {
namespace {

using namespace archivetest;
namespace fs = std::filesystem;

// XOR with a nonzero value changes the byte whatever it held, and a second call at the same place
// restores it. The position must lie within the file, as it is not checked here.
void flipByte(const fs::path& file, std::size_t at) {
  std::string bytes = fileio::readFile(file);
  bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
  fileio::writeFileAtomically(file, bytes, 0644);
}

// The write-ahead log and shared-memory files go together with the database, since a leftover log
// belongs to the catalog that was removed. Removing a file that does not exist is not an error for
// fs::remove, so a cleanly closed catalog works too.
void loseCatalog(const fs::path& archive) {
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(archive / (std::string("catalog.sqlite") + suffix));
}

// Later matches replace earlier ones, so after several rebuilds the result describes the latest.
// It is empty if no rebuild has finished. The key is tested with count first because at() throws
// when it is missing.
std::optional<AuditEntry> lastRebuildFinished(MailArchive& archive) {
  std::optional<AuditEntry> finished;
  for (const AuditEntry& e : journalEntries(archive))
    if (e.details.count("action") && e.details.at("action") == "rebuild finished") finished = e;
  return finished;
}

// Messages stored with the archive's first dictionary (the bootstrap one).
std::vector<std::pair<std::int64_t, std::string>> storeDictionaryCompressed(MailArchive& archive, int count) {
  // The index in the subject keeps the messages distinct, while the shared body gives the
  // dictionary something to work on. Failures are reported with EXPECT because the ASSERT macros
  // need a function that returns void.
  const std::int64_t folder = makeFolder(archive);
  std::vector<std::pair<std::int64_t, std::string>> stored;
  for (int i = 0; i < count; ++i) {
    const std::string raw = plainMessage("dictionary-" + std::to_string(i),
                                         "Dear colleague,\r\nplease find the minutes of the meeting attached. "
                                         "Kind regards, and thank you for your message.\r\n");
    IngestOutcome o = archive.ingest(source(raw), folder);
    EXPECT_EQ(o.kind, IngestOutcome::Kind::stored) << o.error;
    stored.emplace_back(o.id, raw);
  }
  return stored;
}

// The same damage is repaired along two paths: with the old catalog still in place, and with the
// catalog gone, where the intact copy has to come from elsewhere than its dictionary row.
TEST(Durability, ADamagedDictionaryFileIsReplacedByItsIntactCopyOnRebuild) {
  for (const bool catalogLost : {false, true}) {
    SCOPED_TRACE(catalogLost ? "catalog lost" : "old catalog kept");
    ScratchFolder scratch;
    std::vector<std::pair<std::int64_t, std::string>> stored;
    {
      auto archive = createArchive(scratch.archive());
      stored = storeDictionaryCompressed(*archive, 4);
      // At least one record must depend on the dictionary, or the damage to it would not put any
      // message at risk. A count that cannot be read becomes 0 and stops the test.
      const std::int64_t withDictionary =
          archive->catalog().selectValue("SELECT COUNT(*) FROM message WHERE dictionary_id = 1").intValue().value_or(0);
      ASSERT_GT(withDictionary, 0) << "no message was compressed with the dictionary";
      EXPECT_EQ(archive->catalog().selectValue("SELECT sha256 FROM dictionary WHERE id = 1").stringValue(),
                sha256Hex(DictionaryTrainer::bootstrapDictionary()));
      archive->close();
    }
    const fs::path dictionaryFile = scratch.archive() / "dict/00001.dict";
    // One changed byte is enough to break the match with the recorded digest, while the length of
    // the file stays the same.
    flipByte(dictionaryFile, 100);
    if (catalogLost) loseCatalog(scratch.archive());

    // A lost catalog is rebuilt from the folder through the static function, a kept one through an
    // opened archive. That temporary archive is destroyed at the end of this statement, before the
    // next line opens the folder again.
    const MailArchive::RebuildProgress p = catalogLost ? MailArchive::rebuildCatalogOf(scratch.archive())
                                                       : MailArchive(scratch.archive()).rebuildCatalog();
    MailArchive archive(scratch.archive());
    // A dictionary that was restored counts as repaired and not as damaged, and no message may be
    // skipped on its account.
    EXPECT_EQ(p.dictionariesRepaired, 1) << p.note;
    EXPECT_EQ(p.dictionariesDamaged, 0);
    EXPECT_EQ(p.skipped, 0) << p.note;
    EXPECT_NE(joinedTexts(p.remarks).find("replaced by their intact copy"), std::string::npos) << joinedTexts(p.remarks);
    EXPECT_EQ(fileio::readFile(dictionaryFile), DictionaryTrainer::bootstrapDictionary());
    for (const auto& [id, raw] : stored) EXPECT_EQ(archive.rawMessage(id), raw);
    // The result is checked before it is dereferenced. The journal must give the same number of
    // repairs as the returned progress.
    ASSERT_TRUE(lastRebuildFinished(archive));
    EXPECT_EQ(lastRebuildFinished(archive)->details.at("dictionaries_repaired"), "1");
  }
}

// Lines cut off by a crash, damaged past reading, or never written: the records are found
// from the pack's headers and come back in the mailbox "Recovered".
TEST(Durability, RecordsWithoutAReadableLineComeBackInTheRecoveredMailbox) {
  // Cutting the last line loses one of three messages from the index, deleting the file loses all
  // three. Each loss is run with both efforts, as "smallest" can pack several messages into one
  // solid block.
  enum class Loss { lastLineCut, indexDeleted };
  for (const Loss loss : {Loss::lastLineCut, Loss::indexDeleted}) {
    for (const CompressionEffort effort : {CompressionEffort::balanced, CompressionEffort::smallest}) {
      SCOPED_TRACE(std::string(loss == Loss::lastLineCut ? "last line cut" : "index deleted") + ", " +
                   std::string(rawValue(effort)));
      ScratchFolder scratch;
      std::vector<std::pair<std::int64_t, std::string>> stored;
      {
        auto archive = createArchive(scratch.archive(), effort);
        const std::int64_t folder = makeFolder(*archive);
        for (int i = 0; i < 3; ++i) {
          const std::string raw = plainMessage("walk-" + std::to_string(i));
          IngestOutcome o = archive->ingest(source(raw), folder);
          ASSERT_EQ(o.kind, IngestOutcome::Kind::stored) << o.error;
          stored.emplace_back(o.id, raw);
        }
        archive->close();
      }
      const fs::path index = scratch.archive() / "packs/00000001.idx";
      if (loss == Loss::indexDeleted) {
        fs::remove(index);
      } else {
        std::string lines = fileio::readFile(index);
        // The search starts before the final newline and finds the end of the line before the
        // last. For "a\nb\nc\n", six bytes long, it starts at 4, finds the newline at 3 and keeps
        // four bytes, "a\nb\n". The result still ends in a complete line.
        lines.resize(lines.rfind('\n', lines.size() - 2) + 1);
        fileio::writeFileAtomically(index, lines, 0644);
      }
      // With the catalog gone as well, the rebuild cannot take the missing lines' messages from
      // there.
      loseCatalog(scratch.archive());

      const MailArchive::RebuildProgress p = MailArchive::rebuildCatalogOf(scratch.archive());
      MailArchive archive(scratch.archive());
      EXPECT_EQ(p.recoveredWithoutLine, loss == Loss::lastLineCut ? 1 : 3) << p.note;
      EXPECT_NE(joinedTexts(p.remarks).find("\"Recovered\""), std::string::npos) << joinedTexts(p.remarks);
      for (const auto& [id, raw] : stored) {
        // The lookup goes by the digest of the raw text and not by the old id, so it finds the
        // message even if the rebuild had numbered it differently. The id is then compared
        // separately.
        const std::optional<std::int64_t> found = archive.catalog().messageID(sha256Hex(raw));
        ASSERT_TRUE(found) << raw.substr(0, 80);
        // The journal still names the id each message was acknowledged under.
        EXPECT_EQ(*found, id);
        EXPECT_EQ(archive.rawMessage(*found), raw);
      }
      // The last message has lost its line in both cases, so it is the one that must be in the
      // recovered mailbox whichever loss is being run.
      const std::int64_t recovered = *archive.catalog().messageID(sha256Hex(stored.back().second));
      const std::vector<Catalog::Membership> links = archive.catalog().membership(recovered, true);
      ASSERT_EQ(links.size(), 1u);
      EXPECT_EQ(links[0].account, "Recovered");
      EXPECT_EQ(links[0].folder, "Recovered");
      ASSERT_TRUE(lastRebuildFinished(archive));
      EXPECT_EQ(lastRebuildFinished(archive)->details.at("recovered_without_line"), std::to_string(p.recoveredWithoutLine));
      // A second rebuild finds the same, and nothing twice.
      const MailArchive::RebuildProgress again = archive.rebuildCatalog();
      // The recovered messages still have no readable line, so they are counted again, but the
      // catalog must keep three messages and not gain copies.
      EXPECT_EQ(again.recoveredWithoutLine, p.recoveredWithoutLine);
      EXPECT_EQ(archive.catalog().stats().messages, 3);
    }
  }
}

// The parent folder is listed after a creation that succeeds and after one that is refused. In
// both cases the archive's own folder must be the single entry, so no temporary folder stays
// behind.
TEST(Durability, CreationBuildsBesideTheTargetAndLeavesNothingElse) {
  ScratchFolder scratch;
  auto archive = createArchive(scratch.archive());
  std::vector<std::string> beside;
  for (const auto& entry : fs::directory_iterator(scratch.path())) beside.push_back(entry.path().filename().string());
  EXPECT_EQ(beside, std::vector<std::string>{"Test.vellumbox"});
  // The list is compared in full and in order: a new archive is sealed straight after its creation
  // is journalled, with nothing in between.
  EXPECT_EQ(journalActions(*archive), (std::vector<std::string>{"archive.created", "chain.sealed"}));

  // A refused creation leaves nothing beside the target either.
  ScratchFolder other;
  // A target that exists and holds a file has to be refused, which the creation reports as an
  // ArchiveError.
  fs::create_directories(other.archive());
  fileio::writeFileAtomically(other.archive() / "note.txt", std::string("occupied"), 0644);
  EXPECT_THROW(createArchive(other.archive()), ArchiveError);
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(other.path())) ++entries;
  // The one entry is the occupied target folder itself, made by the test.
  EXPECT_EQ(entries, 1u);
}

// A batch whose COMMIT never happened leaves records, lines and "message.ingested"
// entries under ids the catalog does not have. Those ids are not handed out again, so
// every rebuild restores the message under the same id.
TEST(Durability, AMessageOfABatchThatNeverCommittedKeepsOneIdAcrossRebuilds) {
  ScratchFolder scratch;
  // The refusal is in place before the archive is created, but it takes effect only once the
  // counter is set during the import below.
  RefusingCatalogCommits refusing;
  const std::string lostRaw = plainMessage("never committed");
  std::int64_t lostID = 0;
  std::vector<std::pair<std::int64_t, std::string>> acknowledged;
  {
    auto archive = createArchive(scratch.archive());
    const std::int64_t folder = makeFolder(*archive);
    acknowledged.emplace_back(archive->ingest(source(plainMessage("before")), folder).id, plainMessage("before"));
    IngestSummary lost = archive->ingestAll(
        MessageList({source(lostRaw, "4")}),
        MailArchive::IngestOptions("work", "imap", "imap.example.org", "anna", std::nullopt, std::nullopt), {},
        [armed = false](const ImportActivity&) mutable {
          // The first progress report arms the refusal of one commit. The flag keeps later reports
          // from setting the counter again, so commits after the refused one go through.
          if (!armed) refusedCatalogCommits = 1;
          armed = true;
        });
    // The import must not count the message as added, even though its journal entry already
    // exists.
    ASSERT_EQ(lost.added, 0);
    // The summary gives no id for the lost message, so it is read from the journal entry with its
    // digest. If the entry is missing or its number does not parse, the id stays 0 and the next
    // check stops the test.
    for (const AuditEntry& e : journalEntries(*archive))
      if (e.action == AuditAction::messageIngested && e.subject == sha256Hex(lostRaw))
        lostID = parseInteger<std::int64_t>(e.details.at("id")).value_or(0);
    ASSERT_GT(lostID, 0);
    archive->close();
  }
  // Each call stores a new message and adds it to the acknowledged list, so later rounds also
  // verify the messages added by earlier ones.
  auto ingestAfter = [&](MailArchive& archive, const std::string& subject) {
    IngestOutcome o = archive.ingest(source(plainMessage(subject)), makeFolder(archive));
    EXPECT_EQ(o.kind, IngestOutcome::Kind::stored) << o.error;
    EXPECT_NE(o.id, lostID) << "the id of the uncommitted message was handed out again";
    acknowledged.emplace_back(o.id, plainMessage(subject));
  };
  MailArchive archive(scratch.archive());
  // This ingest comes before any rebuild. The catalog does not know the lost id at this point, so
  // the open itself must have kept it out of use.
  ingestAfter(archive, "after reopening");
  // The second round follows another ingest. It shows that the restored message keeps its id when
  // newer messages have been added since the first rebuild.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("rebuild " + std::to_string(round + 1));
    const MailArchive::RebuildProgress p = archive.rebuildCatalog();
    EXPECT_EQ(p.skipped, 0) << p.note;
    // An empty lookup result compares unequal to the number, so a message that was not restored
    // fails here too.
    EXPECT_EQ(archive.catalog().messageID(sha256Hex(lostRaw)), lostID);
    EXPECT_EQ(archive.rawMessage(lostID), lostRaw);
    for (const auto& [id, raw] : acknowledged) EXPECT_EQ(archive.rawMessage(id), raw);
    ingestAfter(archive, "after rebuild " + std::to_string(round));
  }
}

// A key store whose first page is damaged is repaired by the next writable open: it reads
// the damaged store's keys where SQLite no longer can, by their records in the file, into
// a new store, keeps the damaged file beside it and says so without SQLite's words; all
// messages read. One that was deleted leaves every message without its key: the archive
// is not opened for writing, a rebuild that can read no key stops and leaves the archive
// as it was, and each says to merge a backup of the store; doing so, then rebuilding as
// the text says, brings every message back and the archive takes new mail.
TEST(Durability, ADamagedKeyStoreIsRepairedAtOpenAndADeletedOneComesBackByAMergedBackup) {
  enum class Loss { headerDamaged, deleted };
  for (Loss loss : {Loss::headerDamaged, Loss::deleted}) {
    SCOPED_TRACE(static_cast<int>(loss));
    ScratchFolder scratch;
    std::vector<std::pair<std::int64_t, std::string>> stored;
    {
      // The last argument turns on encryption, without which there would be no content keys to
      // lose.
      auto archive = createArchive(scratch.archive(), CompressionEffort::balanced, true);
      const std::int64_t folder = makeFolder(*archive);
      for (int i = 0; i < 3; ++i) {
        std::string raw = multipartMessage("encrypted-" + std::to_string(i), base64Body(9000, 30 + i));
        stored.emplace_back(archive->ingest(source(raw), folder).id, raw);
      }
      archive->close();
    }
    const fs::path store = scratch.archive() / "keys/content-keys.sqlite";
    // The copy is taken after the archive is closed and before any damage. In the deleted case it
    // later serves as the backup to merge.
    const Bytes backup = fileio::readFile(store);
    if (loss == Loss::headerDamaged) {
      std::string bytes = backup;
      // SQLite recognises a database by its first 16 bytes. Overwriting them makes it refuse the
      // file, while the key records further on remain intact for the repair to find.
      std::fill(bytes.begin(), bytes.begin() + 16, 'X');
      fileio::writeFileAtomically(store, bytes, 0600);
      MailArchive archive(scratch.archive());
      const std::string notices = joinedLines(archive.interruptedOperationNotices());
      EXPECT_NE(notices.find("has been repaired"), std::string::npos) << notices;
      EXPECT_NE(notices.find("3 message keys"), std::string::npos) << notices;
      // The notice is meant for the archive's user, so none of these technical terms may appear in
      // it.
      for (const char* internal : {"SQL", "PRAGMA", "not a database", "code 26"})
        EXPECT_EQ(notices.find(internal), std::string::npos) << notices;
      for (const auto& [id, raw] : stored) EXPECT_EQ(archive.rawMessage(id), raw) << id;
      // Each matching name adds 1. The repair must set the damaged file aside exactly once.
      std::size_t keptAside = 0;
      for (const auto& entry : fs::directory_iterator(store.parent_path()))
        keptAside += entry.path().filename().string().starts_with("content-keys.sqlite.damaged-");
      EXPECT_EQ(keptAside, 1u);
      EXPECT_EQ(archive.ingest(source(plainMessage("after the repair")), makeFolder(archive)).kind,
                IngestOutcome::Kind::stored);
      // The repaired store is usable from here on, so the rest of the loop body concerns the
      // deleted store alone.
      continue;
    }
    fs::remove(store);
    try {
      // The open is writable by default and must throw. FAIL leaves the test at once if it does
      // not.
      MailArchive archive(scratch.archive());
      FAIL() << "an archive without its key store was opened for writing";
    } catch (const ArchiveError& e) {
      EXPECT_EQ(e.kind(), ArchiveError::Kind::keyStoreLost);
      EXPECT_NE(std::string(e.what()).find("vellumbox merge-keys"), std::string::npos) << e.what();
    }
    try {
      // A rebuild without keys could read none of the three messages, and replacing the catalog
      // with its result would lose what the old one still holds.
      MailArchive::rebuildCatalogOf(scratch.archive());
      FAIL() << "a rebuild without one readable key replaced the catalog";
    } catch (const CatalogRebuildError& e) {
      EXPECT_EQ(e.kind(), CatalogRebuildError::Kind::noContentKeys);
      const std::string text = e.what();
      EXPECT_NE(text.find("not one of the 3 encrypted messages"), std::string::npos) << text;
      EXPECT_NE(text.find("Merge a backup of this archive\u2019s key store"), std::string::npos) << text;
    }
    // The old catalog still lists three messages. The archive is opened read-only because a
    // writable open is refused while the store is missing.
    EXPECT_EQ(MailArchive(scratch.archive(), true).catalog().selectValue("SELECT COUNT(*) FROM message").intValue(), 3);
    // An empty new store would hide the loss: a later open would find a key store and no longer
    // report that one is missing.
    EXPECT_FALSE(fs::exists(store)) << "the failed repair left a new, empty key store";

    // The backup lies beside the archive folder, not inside it, as one kept elsewhere would.
    const fs::path backupFile = scratch.path() / "backup-content-keys.sqlite";
    fileio::writeFileAtomically(backupFile, backup, 0600);
    // The merge runs on the closed archive. It must bring in three keys and name all three
    // messages as readable again.
    const MailArchive::KeyStoreMerge merged = MailArchive::mergeKeyStoreBackupOf(scratch.archive(), backupFile);
    EXPECT_EQ(merged.messageKeys, 3);
    EXPECT_EQ(merged.readableAgain.size(), 3u);
    // The rebuild comes after the merge, because before it the same call stopped for lack of keys.
    const MailArchive::RebuildProgress p = MailArchive::rebuildCatalogOf(scratch.archive());
    EXPECT_EQ(p.messages, 3);
    EXPECT_EQ(p.keysUnreadable, 0);
    MailArchive archive(scratch.archive());
    for (const auto& [id, raw] : stored) EXPECT_EQ(archive.rawMessage(id), raw) << id;
    // A new message needs a new key, so storing one shows that the merged store can be written as
    // well as read.
    EXPECT_EQ(archive.ingest(source(plainMessage("after the repair")), makeFolder(archive)).kind,
              IngestOutcome::Kind::stored);
  }
}

}  // namespace
}  // namespace vb
