// Compression dictionaries of an archive, sealing, and effort and policy changes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ArchiveStore/Core/MailArchiveInternals.h"
#include "ArchiveStore/Core/PreparedMessage.h"
#include "ArchiveStore/Storage/DictionaryTrainer.h"
#include "Foundation/SQLiteDatabase.h"
#include "Compliance/Journal/AuditJournal.h"
#include "Compliance/Journal/Sealer.h"
#include "MailArchiveTestSupport.h"

namespace vb {
namespace {

using namespace archivetest;
namespace fs = std::filesystem;

// Messages that share many long header lines, so that training finds a dictionary of
// more than a kilobyte.
std::string corporateMessage(int n) {
  // Forty header lines of 111 or 112 bytes each make about 4.4 KB that is the same for each value
  // of n.
  std::string raw;
  for (int h = 0; h < 40; ++h)
    raw += "X-Corporate-Policy-" + std::to_string(h) +
           ": This message and any attachments are confidential and intended solely for the addressee\r\n";
  // The number is the sole thing that varies, so two different numbers give two distinct messages,
  // while the same number gives identical bytes. The tests rely on both: one to feed the training,
  // the other to build a duplicate and to recompute the expected text later.
  raw += "From: desk@example.org\r\nTo: client@example.com\r\nSubject: Statement " + std::to_string(n) +
         "\r\n\r\nYour statement number " + std::to_string(n) + " is ready.\r\n";
  return raw;
}

// The sample size is not a creation parameter here, so the archive is created, closed, edited on
// disk and opened again. The inner braces destroy the first instance before its manifest is
// changed; the returned one reads the changed value as it opens.
std::unique_ptr<MailArchive> archiveWithTrainingSample(ScratchFolder& scratch, std::int64_t sample) {
  { auto created = createArchive(scratch.archive(), CompressionEffort::fast); }
  setManifestValue(scratch.archive(), "dictionaryTrainingSample", sample);
  return std::make_unique<MailArchive>(scratch.archive());
}

// The sample size is 5, so the fifth stored message sets off the training. One message is prepared
// before that point and committed after it, and one is ingested wholly after it, which puts
// records of both dictionaries into the same archive.
TEST(MailArchiveDictionaries, TrainingSwitchesTheDictionaryAndOldRecordsStayReadable) {
  ScratchFolder scratch;
  auto archive = archiveWithTrainingSample(scratch, 5);
  std::int64_t folder = makeFolder(*archive);

  // Prepared before the training, committed after it: it keeps dictionary 1.
  auto early = MailArchiveInternals(*archive).prepareOne(source(corporateMessage(100)));
  ASSERT_TRUE(early);
  EXPECT_EQ(early->dictionaryID, 1);

  // Each id is kept with its raw text so that the reopened archive can be compared message by
  // message at the end.
  std::vector<std::pair<std::int64_t, std::string>> stored;
  for (int i = 0; i < 5; ++i) {
    auto outcome = archive->ingest(source(corporateMessage(i)), folder);
    ASSERT_EQ(outcome.kind, IngestOutcome::Kind::stored) << outcome.error;
    stored.emplace_back(outcome.id, corporateMessage(i));
  }
  // Message 0 is already stored. If this second copy counted, "trained_messages" checked below
  // would not be 5.
  archive->ingest(source(corporateMessage(0)), folder);  // duplicates do not count
  // The switch has to show both in the open instance and in the catalog's meta table, from which a
  // later open can learn it.
  EXPECT_EQ(archive->activeDictionaryID(), 2);
  EXPECT_EQ(archive->catalog().metaValue("active_dictionary"), "2");
  // The new dictionary's digest is recorded in the journal and beside its row.
  std::optional<AuditEntry> recorded;
  // The loop keeps the last match, so with several dictionary entries the newest one is examined.
  for (const AuditEntry& e : journalEntries(*archive))
    if (e.subject == std::string("dictionary")) recorded = e;
  ASSERT_TRUE(recorded);
  EXPECT_EQ(recorded->details.at("dictionary"), "2");
  // The digest is recomputed from the bytes the archive hands out for dictionary 2, then compared
  // with the journal and the catalog row. All three must agree.
  EXPECT_EQ(recorded->details.at("sha256"), sha256Hex(*MailArchiveInternals(*archive).dictionary(2)));
  EXPECT_EQ(archive->catalog().selectValue("SELECT sha256 FROM dictionary WHERE id = 2").stringValue(),
            recorded->details.at("sha256"));
  EXPECT_EQ(archive->catalog().metaValue("trained_messages"), "5");
  // The file name is the dictionary number padded to five digits. The size must lie between 1 KB
  // and 32 KB, both bounds included.
  Bytes trained = fileio::readFile(scratch.archive() / "dict/00002.dict");
  EXPECT_GE(trained.size(), 1024u);
  EXPECT_LE(trained.size(), 32768u);

  // The dictionary was fixed when the message was prepared. Commit must record 1 although 2 is
  // active by now, because a record labelled with the wrong dictionary could not be decompressed.
  auto late = MailArchiveInternals(*archive).commit(*early, folder);
  ASSERT_EQ(late.kind, IngestOutcome::Kind::stored) << late.error;
  EXPECT_EQ(archive->catalog().message(late.id)->dictionaryID, 1);
  auto after = archive->ingest(source(corporateMessage(200)), folder);
  EXPECT_EQ(archive->catalog().message(after.id)->dictionaryID, 2);
  stored.emplace_back(late.id, corporateMessage(100));
  stored.emplace_back(after.id, corporateMessage(200));
  // The writing instance is closed first, so the check below depends on what reached the disk and
  // not on anything held in memory.
  archive.reset();

  MailArchive reopened(scratch.archive(), true);
  for (const auto& [id, raw] : stored) EXPECT_EQ(reopened.rawMessage(id), raw) << id;
}

// Two messages reach the sample size of 2, but their few bytes yield no dictionary. Such a
// training must leave no trace: number 1 stays active, no "trained_messages" value is written and
// no file appears.
TEST(MailArchiveDictionaries, TooSmallATrainingStoresNothing) {
  ScratchFolder scratch;
  auto archive = archiveWithTrainingSample(scratch, 2);
  std::int64_t folder = makeFolder(*archive);
  archive->ingest(source("Subject: a\r\n\r\nx\r\n"), folder);
  archive->ingest(source("Subject: b\r\n\r\ny\r\n"), folder);
  EXPECT_EQ(archive->activeDictionaryID(), 1);
  EXPECT_FALSE(archive->catalog().metaValue("trained_messages"));
  EXPECT_FALSE(fs::exists(scratch.archive() / "dict/00002.dict"));
}

TEST(MailArchiveDictionaries, NumbersWithAFileAreNeverReused) {
  ScratchFolder scratch;
  { auto created = createArchive(scratch.archive()); }
  // A dictionary file whose catalog row was rolled back still owns its number, and a
  // broken "active_dictionary" makes the open store a fresh bootstrap dictionary.
  fileio::writeFileAtomically(scratch.archive() / "dict/00002.dict", "left behind by a rolled-back batch");
  {
    // The catalog is edited through a separate connection while no archive is open. The braces
    // close it before the archive opens.
    SQLiteDatabase db((scratch.archive() / "catalog.sqlite").string(), false, false, "test");
    db.run("INSERT OR REPLACE INTO meta(key, value) VALUES('active_dictionary', '0')");
  }
  MailArchive archive(scratch.archive());
  // Number 1 belongs to the dictionary made at creation and number 2 to the leftover file, so the
  // next free one is 3. Going by the catalog rows alone would give 2 and overwrite that file.
  EXPECT_EQ(archive.activeDictionaryID(), 3);
  EXPECT_EQ(fileio::readFile(scratch.archive() / "dict/00002.dict"), "left behind by a rolled-back batch");
  EXPECT_EQ(fileio::readFile(scratch.archive() / "dict/00003.dict"), DictionaryTrainer::bootstrapDictionary());
  // Lookup: catalog row first, then the file, nothing for an unknown number.
  EXPECT_EQ(MailArchiveInternals(archive).dictionary(1), DictionaryTrainer::bootstrapDictionary());
  // Number 2 has a file but no catalog row, which makes this the case that exercises the fallback
  // to the file.
  EXPECT_EQ(MailArchiveInternals(archive).dictionary(2), Bytes("left behind by a rolled-back batch"));
  EXPECT_FALSE(MailArchiveInternals(archive).dictionary(9));
}

// With the effort "smallest", messages can wait in a solid block that is not yet written. Sealing
// has to write that block before it seals, or the seal would cover messages whose records are not
// in a pack.
TEST(MailArchiveSealing, SealNowJournalsTheSealAndResetsTheCount) {
  ScratchFolder scratch;
  auto archive = createArchive(scratch.archive(), CompressionEffort::smallest);
  std::int64_t folder = makeFolder(*archive);
  archive->ingest(source(plainMessage("q1")), folder);
  archive->ingest(source(plainMessage("q2")), folder);
  // The count starts after the seal made at creation, so the two ingested messages are all it
  // holds.
  EXPECT_EQ(archive->entriesSinceSeal(), 2);
  ChainSeal seal = archive->sealNow();
  EXPECT_EQ(archive->pendingSolidMemberCount(), 0u);  // the block was written first
  EXPECT_EQ(seal.messageCount, 2);
  EXPECT_EQ(archive->entriesSinceSeal(), 0);
  auto entries = journalEntries(*archive);
  const AuditEntry& last = entries.back();
  EXPECT_EQ(rawValue(last.action), "chain.sealed");
  EXPECT_EQ(last.subject, std::to_string(seal.sealNumber));
  // The seal's own entry is not among those it covers. With five entries in the journal, the last
  // being the seal, the detail reads "4".
  EXPECT_EQ(last.details.at("entries"), std::to_string(entries.size() - 1));
  // The journal holds the first 16 characters of the public key as a short label, not the whole
  // key.
  EXPECT_EQ(last.details.at("key"), seal.publicKey.substr(0, 16));
  EXPECT_EQ(last.details.at("head"), seal.chainHead);

  // maybeSeal right after a seal does nothing.
  auto count = entries.size();
  // The count of entries since the last seal is zero here, so a second seal would add an entry
  // without covering anything new.
  archive->maybeSeal();
  EXPECT_EQ(journalEntries(*archive).size(), count);
}

TEST(MailArchiveSealing, EffortAndPolicyChangesAreWrittenAndJournalled) {
  ScratchFolder scratch;
  auto archive = createArchive(scratch.archive());
  auto count = journalEntries(*archive).size();
  // The archive already uses "balanced". Setting the same effort again must not add an entry, even
  // though a reason is given.
  archive->setCompressionEffort(CompressionEffort::balanced, "same");
  EXPECT_EQ(journalEntries(*archive).size(), count);

  archive->setCompressionEffort(CompressionEffort::smallest, "space");
  auto entry = journalEntries(*archive).back();
  // The whole map is compared, so an additional or missing detail fails the test as well as a
  // wrong value.
  EXPECT_EQ(entry.details, (AuditEntry::Details{{"reason", "space"},
                                                {"from_compression", "balanced"},
                                                {"to_compression", "smallest"},
                                                {"applies_to", "records written from now on"}}));
  // The manifest is decoded from the file, which proves that the change was written to disk and
  // not just applied to the open instance.
  EXPECT_EQ(ArchiveManifest::decode(fileio::readFile(scratch.archive() / "archive.json")).compressionEffort,
            CompressionEffort::smallest);

  RetentionPolicy unchanged = archive->manifest().policy;
  // Unlike an unchanged effort, an unchanged policy is still journalled, with equal regimes before
  // and after.
  archive->updatePolicy(unchanged, "review");
  entry = journalEntries(*archive).back();
  EXPECT_EQ(entry.details.size(), 6u);
  EXPECT_EQ(entry.details.at("from_regimes"), entry.details.at("to_regimes"));

  RetentionPolicy changed = unchanged;
  changed.financialYearEndMonth = 6;
  // The German regime is given first, yet the journal text checked below lists "ch-gebuev" before
  // "de-gobd". The order of assignment therefore does not carry over to the entry.
  changed.regimes = {ComplianceRegime::germanGoBD, ComplianceRegime::swissGeBueV};
  archive->updatePolicy(changed, "move");
  entry = journalEntries(*archive).back();
  // This is two details more than for the unchanged policy. The year-end month before and after
  // the change is checked further down.
  EXPECT_EQ(entry.details.size(), 8u);
  EXPECT_EQ(entry.details.at("to_regimes"), "ch-gebuev,de-gobd");
  // The policy as archive.json holds it, for the opening to hold archive.json to.
  EXPECT_EQ(nlohmann::json::parse(entry.details.at("policy")),
            nlohmann::json::parse(fileio::readFile(scratch.archive() / "archive.json")).at("policy"));
  EXPECT_EQ(entry.details.at("from_financial_year_end_month"), "12");
  EXPECT_EQ(entry.details.at("to_financial_year_end_month"), "6");
  EXPECT_EQ(entry.subject, archive->manifest().archiveID);
}

// A read-only open reads the active dictionary's bytes as it opens: a catalog that cannot
// give them fails the open, and one that lost the row leaves the dictionary's file, as a
// writable open does; the messages compressed with it read back either way.
TEST(MailArchiveDictionaries, AReadOnlyOpenReadsTheActiveDictionaryOrFails) {
  ScratchFolder scratch;
  const std::string raw = plainMessage("with a dictionary", std::string(4000, 'd'));
  std::int64_t id = 0;
  {
    auto archive = createArchive(scratch.archive());
    const IngestOutcome outcome = archive->ingest(source(raw), makeFolder(*archive));
    ASSERT_EQ(outcome.kind, IngestOutcome::Kind::stored) << outcome.error;
    id = outcome.id;
    // Without this check the test could pass on a message stored without a dictionary, and reading
    // it back would then prove nothing.
    ASSERT_EQ(archive->catalog().message(id)->dictionaryID, 1);
  }
  // The connection lives as long as one call, so the catalog is closed again before the next
  // archive opens it.
  const auto change = [&](const char* sql) {
    SQLiteDatabase db((scratch.archive() / "catalog.sqlite").string(), false, false, "test");
    db.execute(sql);
  };
  change("DELETE FROM dictionary WHERE id = 1");
  // The read-only open goes first and meets the catalog with the row missing, before a writable
  // open has had a chance to alter it.
  for (const bool readOnly : {true, false}) {
    MailArchive archive(scratch.archive(), readOnly);
    EXPECT_EQ(archive.rawMessage(id), raw) << readOnly;
  }
  // A missing row is an answer the open can handle by turning to the file. A missing table makes
  // the query itself fail, and the open must report that although the dictionary's file is still
  // there.
  change("DROP TABLE dictionary");
  try {
    MailArchive archive(scratch.archive(), true);
    ADD_FAILURE() << "the open went on without its dictionary";
  } catch (const std::exception& e) {
    // The error has to name the dictionary, so that an unrelated failure of the open does not pass
    // for the expected one.
    EXPECT_NE(std::string(e.what()).find("dictionary"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace vb
