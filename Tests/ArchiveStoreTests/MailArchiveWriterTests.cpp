// One writer at a time: a batch import and single commits, notes and seals from another
// thread never share a transaction; a batch whose catalog commit fails acknowledges
// nothing; a lost catalog keeps its trained dictionary through a rebuild.
#include <gtest/gtest.h>

#include <atomic>
#include <string_view>
#include <thread>

#include "ArchiveStore/Storage/DictionaryTrainer.h"
#include "Foundation/SQLiteDatabase.h"
#include "CatalogCommitRefusal.h"
#include "MailArchiveTestSupport.h"

namespace vb {
namespace {

using namespace archivetest;
namespace fs = std::filesystem;

// Runs the archive's writers against each other, then checks what the catalog, the journal and the
// raw bytes say. The fixture makes a fresh archive per test and feeds it generated messages
// through an in-memory importer. Its import helper arms one refused catalog commit from inside the
// progress callback, so that the chosen batch fails, while a second database connection checks the
// reported counts. The tests then look messages up by the SHA-256 of their bytes. The last test
// does without the fixture: it deletes the catalog files and expects a rebuild to carry on with
// the trained dictionary.
class WriterTest : public ::testing::Test {
 protected:
  void SetUp() override { archive_ = createArchive(scratch_.archive()); }
  // Lets go of the archive while the folder that holds its files still exists.
  void TearDown() override { archive_.reset(); }

  class ListSource final : public MessageImporter {
   public:
    explicit ListSource(std::vector<std::string> raws) : raws_(std::move(raws)) {}
    std::string displayName() const override { return "list: writer test"; }
    std::int64_t estimatedCount() const override { return static_cast<std::int64_t>(raws_.size()); }
    void forEachMessage(const Body& body) const override { forEachMessage(body, [](const std::string&) {}); }
    // The second callback stays unused, since a list in memory has no unreadable entries. A false
    // from `body` ends the walk early.
    void forEachMessage(const Body& body, const MessageImporter::Unreadable&) const override {
      for (const std::string& raw : raws_)
        if (!body(SourceMessage(raw, "Imported", {}, std::nullopt, std::nullopt, std::nullopt,
                                MessageOrigin::received, std::nullopt)))
          return;
    }

   private:
    std::vector<std::string> raws_;
  };

  static MailArchive::IngestOptions options() {
    return MailArchive::IngestOptions("Old mail", "mbox", std::nullopt, std::nullopt, "/mail/old", std::nullopt);
  }

  static std::vector<std::string> messages(const std::string& prefix, std::int64_t count) {
    std::vector<std::string> out;
    // The index keeps the texts apart: prefix "Batch " and count 3 give "Batch 0", "Batch 1" and
    // "Batch 2".
    for (std::int64_t i = 0; i < count; ++i) out.push_back(plainMessage(prefix + std::to_string(i)));
    return out;
  }

  // Imports `raws`, refusing the catalog commit of the batch that holds message `failAt`.
  // No report calls a message added before another connection sees it in the catalog: a
  // crash just after the report keeps what it said.
  IngestSummary importRefusingBatchOf(const std::vector<std::string>& raws, std::int64_t failAt) {
    // A separate connection does not see rows of a transaction still open elsewhere, so its count
    // holds committed messages only.
    SQLiteDatabase outside((scratch_.archive() / "catalog.sqlite").string(), true, false, "test");
    bool armed = false;
    bool addedTooEarly = false;
    auto everyItem = options();
    // A zero interval lets a report follow each message. The equality test on processed() below
    // needs this, because a skipped report could jump over `failAt`.
    everyItem.progressInterval = std::chrono::milliseconds(0);
    IngestSummary summary = archive_->ingestAll(ListSource(raws), everyItem, {}, [&](const ImportActivity& s) {
      const std::int64_t committed = outside.scalar("SELECT COUNT(*) FROM message").intValue().value_or(0);
      // Greater-than, not unequal: messages committed by another thread raise `committed` above
      // s.added, which is fine. The flag limits the output to one failure instead of one per later
      // report.
      if (!addedTooEarly && s.added > committed) {
        addedTooEarly = true;
        ADD_FAILURE() << s.added << " reported as added while " << committed << " were committed";
      }
      // At this moment the batch with message `failAt` is still open, so the single refusal hits
      // its commit and not that of an earlier batch. `armed` keeps a repeated report from setting
      // the counter again.
      if (!armed && s.processed() == failAt) {
        armed = true;
        refusedCatalogCommits = 1;
      }
    });
    return summary;
  }

  bool stored(const std::string& raw) { return archive_->catalog().messageID(sha256Hex(raw)).has_value(); }

  // Members are destroyed in reverse order: the archive pointer first, then the folder, then this
  // one.
  RefusingCatalogCommits refusing_;
  ScratchFolder scratch_;
  std::unique_ptr<MailArchive> archive_;
};

TEST_F(WriterTest, ABatchWhoseCommitFailsAcknowledgesNothingAndARebuildFindsIt) {
  const std::int64_t perBatch = MailArchive::ingestBatchMessages;
  const std::vector<std::string> raws = messages("Batch ", 3 * perBatch);
  // Message perBatch + 1 is the first of the second batch, so one batch of the three is lost and
  // two are counted as added.
  IngestSummary summary = importRefusingBatchOf(raws, perBatch + 1);

  EXPECT_EQ(summary.added, 2 * perBatch);
  EXPECT_EQ(summary.failed, perBatch);
  ASSERT_FALSE(summary.errors.empty());
  EXPECT_EQ(summary.errors.front().kind, ImportNoteKind::batchNotCommitted);
  EXPECT_NE(summary.errors.front().text().find("did not commit"), std::string::npos) << summary.errors.front();
  for (std::size_t i = 0; i < raws.size(); ++i) {
    // Integer division gives the batch number from zero: indexes perBatch to 2 * perBatch - 1
    // yield 1, the refused batch.
    const bool inFailedBatch = static_cast<std::int64_t>(i) / perBatch == 1;
    EXPECT_EQ(stored(raws[i]), !inFailedBatch) << i;
    if (!inFailedBatch) {
      EXPECT_EQ(archive_->rawMessage(*archive_->catalog().messageID(sha256Hex(raws[i]))), raws[i]);
    }
  }
  EXPECT_EQ(archive_->catalog().stats().messages, 2 * perBatch);
  std::optional<AuditEntry> finished;
  // The loop has no break, so the last matching entry wins. Its figures must agree with the
  // summary returned to the caller.
  for (const AuditEntry& e : journalEntries(*archive_))
    if (e.action == AuditAction::importFinished) finished = e;
  ASSERT_TRUE(finished);
  EXPECT_EQ(finished->details.at("added"), std::to_string(2 * perBatch));
  EXPECT_EQ(finished->details.at("failed"), std::to_string(perBatch));

  // The records of the failed batch stayed in the pack: a rebuild brings them back.
  archive_->rebuildCatalog();
  for (const std::string& raw : raws) {
    auto id = archive_->catalog().messageID(sha256Hex(raw));
    ASSERT_TRUE(id);
    EXPECT_EQ(archive_->rawMessage(*id), raw);
  }
}

// Two threads write to one archive while one import batch is refused. The single messages, notes
// and seals must survive that refusal, and the journal must still verify.
TEST_F(WriterTest, SingleWritesDuringABatchImportAreNeitherLostNorRolledBackWithIt) {
  const std::int64_t perBatch = MailArchive::ingestBatchMessages;
  const std::vector<std::string> imported = messages("Imported ", 5 * perBatch);
  const std::int64_t folder = makeFolder(*archive_, "Desk");
  auto first = archive_->ingest(source(plainMessage("Anchor")), folder);
  // A fatal assertion is fine here, before the thread starts. Between its start and join() an
  // early return would destroy a joinable std::thread, which ends the process.
  ASSERT_EQ(first.kind, IngestOutcome::Kind::stored);

  std::atomic<bool> importing{true};
  std::vector<std::string> singles;
  std::vector<std::int64_t> noted;
  std::thread other([&] {
    // Runs as long as the import does, but at least ten rounds, so even a very quick import leaves
    // notes from rounds 0, 3, 6 and 9 and seals from rounds 0 and 7.
    for (int i = 0; importing || i < 10; ++i) {
      std::string raw = plainMessage("Single " + std::to_string(i));
      auto outcome = archive_->ingest(source(raw), folder);
      // Inside the lambda a failed ASSERT leaves only this thread's function; the test body goes
      // on to join().
      ASSERT_EQ(outcome.kind, IngestOutcome::Kind::stored) << outcome.error;
      singles.push_back(raw);
      if (i % 3 == 0) {
        archive_->addNote(outcome.id, "note " + std::to_string(i), "anna");
        noted.push_back(outcome.id);
      }
      if (i % 7 == 0) archive_->sealNow();
    }
  });
  IngestSummary summary = importRefusingBatchOf(imported, 2 * perBatch + 1);
  // The flag has to drop before join(), or the loop would never end. `singles` and `noted` are
  // plain vectors, so the main thread reads them only after the join.
  importing = false;
  other.join();

  EXPECT_EQ(summary.added, 4 * perBatch);
  EXPECT_EQ(summary.failed, perBatch);
  for (const std::string& raw : singles) {
    auto id = archive_->catalog().messageID(sha256Hex(raw));
    ASSERT_TRUE(id) << raw.substr(0, 60);
    EXPECT_EQ(archive_->rawMessage(*id), raw);
  }
  for (std::int64_t id : noted) EXPECT_EQ(archive_->notes(id).size(), 1u) << id;
  // The leading 1 is the "Anchor" message, and four of the five imported batches were committed.
  EXPECT_EQ(archive_->catalog().stats().messages, 1 + static_cast<std::int64_t>(singles.size()) + 4 * perBatch);
  EXPECT_TRUE(archive_->journal().verify().ok);
}

// Messages that share long header lines, so that training yields a real dictionary.
std::string corporateMessage(int n) {
  std::string raw;
  // The forty policy lines are the same for every `n`; only subject and text differ. Equal numbers
  // give equal bytes, so a caller can build a message again for comparison.
  for (int h = 0; h < 40; ++h)
    raw += "X-Corporate-Policy-" + std::to_string(h) +
           ": This message and any attachments are confidential and intended solely for the addressee\r\n";
  return raw + "From: desk@example.org\r\nSubject: Statement " + std::to_string(n) + "\r\n\r\nNumber " +
         std::to_string(n) + "\r\n";
}

TEST(LostCatalog, TheTrainedDictionaryStaysActiveAtOpenAndThroughARebuild) {
  ScratchFolder scratch;
  { auto created = createArchive(scratch.archive(), CompressionEffort::fast); }
  // The manifest is edited between two openings: the block above has already destroyed the archive
  // that created it.
  setManifestValue(scratch.archive(), "dictionaryTrainingSample", 5);
  std::vector<std::pair<std::int64_t, std::string>> stored;
  std::uint16_t trained = 0;
  {
    MailArchive archive(scratch.archive());
    const std::int64_t folder = makeFolder(archive);
    for (int i = 0; i < 8; ++i) {
      auto outcome = archive.ingest(source(corporateMessage(i)), folder);
      ASSERT_EQ(outcome.kind, IngestOutcome::Kind::stored) << outcome.error;
      stored.emplace_back(outcome.id, corporateMessage(i));
    }
    trained = archive.activeDictionaryID();
    // With a sample of 5, the eight messages are enough to trigger training. The trained
    // dictionary has ID 2, so a further one would be stored as 00003.
    ASSERT_EQ(trained, 2);
    archive.close();
  }
  // The write-ahead log and shared-memory files belong to the database and go with it. fs::remove
  // merely returns false for a file that is not there.
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(scratch.archive() / (std::string("catalog.sqlite") + suffix));

  MailArchive::rebuildCatalogOf(scratch.archive());
  MailArchive archive(scratch.archive());
  EXPECT_FALSE(fs::exists(scratch.archive() / "dict/00003.dict")) << "a new bootstrap dictionary was stored";
  EXPECT_EQ(archive.activeDictionaryID(), trained);
  EXPECT_EQ(archive.catalog().metaValue("active_dictionary"), std::to_string(trained));
  EXPECT_EQ(archive.trainedMessageCount(), 5);
  // No second training: the next messages are compressed with the same dictionary.
  auto next = archive.ingest(source(corporateMessage(100)), makeFolder(archive));
  ASSERT_EQ(next.kind, IngestOutcome::Kind::stored) << next.error;
  // Number 100 was not among the messages 0 to 7, so this is a new record and shows which
  // dictionary is in use now.
  EXPECT_EQ(archive.catalog().message(next.id)->dictionaryID, trained);
  for (const auto& [id, raw] : stored) EXPECT_EQ(archive.rawMessage(id), raw) << id;
}

}  // namespace
}  // namespace vb
